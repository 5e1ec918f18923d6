# The import and export formats as a library of its own: the standard library,
# zlib, libspng and nlohmann-json only, so that the editor, a command-line tool, the tests and
# the fuzz targets all use it alike.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
# The project file's JSON.
find_package(nlohmann_json 3 REQUIRED)

# The raw tables of the built-in sets, which the tool checks export.
set(TESSERY_CHARSET_DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../model/data CACHE PATH
    "Folder of the built-in sets' raw glyph tables")
cmake_path(NORMAL_PATH TESSERY_CHARSET_DATA_DIR)

set(TESSERY_INTERCHANGE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/glyph_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glyph_numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_notations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gzip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/content_signatures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sheet_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bdf_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/coded_glyphs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_registry.cpp

  ${CMAKE_CURRENT_LIST_DIR}/project_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/d64_image.cpp)
set(tessery_format_rows "")

# A format: its file, which defines the rows named (extern const FileFormat),
# registered in the order of these lines, which the dialogs and the command
# line's help follow.
function(tessery_format file)
  list(APPEND TESSERY_INTERCHANGE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${file})
  list(APPEND tessery_format_rows ${ARGN})
  set(TESSERY_INTERCHANGE_SOURCES ${TESSERY_INTERCHANGE_SOURCES} PARENT_SCOPE)
  set(tessery_format_rows ${tessery_format_rows} PARENT_SCOPE)
endfunction()

tessery_format(raw_font.cpp rawFontFormat)
tessery_format(c64_program.cpp c64ProgramFormat)
tessery_format(psf.cpp psf1Format psf2Format)
tessery_format(bdf_reader.cpp bdfFormat)
tessery_format(png_sheet.cpp pngSheetFormat)
tessery_format(source_code.cpp cSourceFormat mos6502SourceFormat acmeSourceFormat z80SourceFormat nasmSourceFormat)
tessery_format(pcf.cpp pcfFormat)
tessery_format(windows_font.cpp windowsFontFormat)
tessery_format(cpi.cpp codePageFormat)
tessery_format(yaff.cpp yaffFormat)
tessery_format(hexdraw.cpp hexdrawFormat)
tessery_format(unifont_hex.cpp unifontHexFormat)
tessery_format(basic_listing.cpp basicListingFormat)
tessery_format(bbc_soft_font.cpp bbcSoftFontFormat)
tessery_format(plus3dos.cpp plus3CodeFormat)
tessery_format(project_format.cpp projectFormat)

set(TESSERY_FORMAT_DECLARATIONS "")
set(TESSERY_FORMAT_ROWS "")
foreach(row ${tessery_format_rows})
  string(APPEND TESSERY_FORMAT_DECLARATIONS "extern const FileFormat ${row};\n")
  string(APPEND TESSERY_FORMAT_ROWS "    &${row},\n")
endforeach()
list(LENGTH tessery_format_rows TESSERY_FORMAT_COUNT)
configure_file(${CMAKE_CURRENT_LIST_DIR}/registered_formats.cpp.in ${CMAKE_BINARY_DIR}/formats/registered_formats.cpp
               @ONLY)
list(APPEND TESSERY_INTERCHANGE_SOURCES ${CMAKE_BINARY_DIR}/formats/registered_formats.cpp)

add_library(tessery_interchange STATIC ${TESSERY_INTERCHANGE_SOURCES})
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH tessery_interchange_root)
target_include_directories(tessery_interchange PUBLIC ${tessery_interchange_root})
target_compile_features(tessery_interchange PUBLIC cxx_std_20)
target_link_libraries(tessery_interchange PUBLIC ZLIB::ZLIB PkgConfig::SPNG)
target_link_libraries(tessery_interchange PRIVATE nlohmann_json::nlohmann_json)
