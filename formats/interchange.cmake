# The import and export formats as a library of its own: the standard library,
# zlib and libspng only, so that the editor, a command-line tool, the tests and
# the fuzz targets all use it alike.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)

# The raw tables of the built-in sets, which the tool checks export.
set(TESSERY_CHARSET_DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../model/data CACHE PATH
    "Folder of the built-in sets' raw glyph tables")
cmake_path(NORMAL_PATH TESSERY_CHARSET_DATA_DIR)

set(TESSERY_INTERCHANGE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/glyph_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glyph_numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gzip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/c64_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bdf_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bdf_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_code.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_table.cpp)

add_library(tessery_interchange STATIC ${TESSERY_INTERCHANGE_SOURCES})
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH tessery_interchange_root)
target_include_directories(tessery_interchange PUBLIC ${tessery_interchange_root})
target_compile_features(tessery_interchange PUBLIC cxx_std_20)
target_link_libraries(tessery_interchange PUBLIC ZLIB::ZLIB PkgConfig::SPNG)
