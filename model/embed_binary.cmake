# Turns a binary file into a C++ source that defines one constant byte array.
#
# Included from a CMakeLists.txt, this file provides embed_binary(); run with
# "cmake -P", it does the conversion itself:
#   cmake -DINPUT=<file.bin> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -DSIZE=<bytes>
#         -DHEADER=<header to include> -P embed_binary.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(var INPUT OUTPUT SYMBOL SIZE HEADER)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "embed_binary.cmake: ${var} is not set")
    endif()
  endforeach()

  file(SIZE "${INPUT}" actual_size)
  if(NOT actual_size EQUAL SIZE)
    message(FATAL_ERROR
      "embed_binary.cmake: ${INPUT} holds ${actual_size} bytes, ${SYMBOL} needs ${SIZE}")
  endif()

  file(READ "${INPUT}" hex HEX)
  # Sixteen bytes per line, each written as 0xNN.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f], " 16 line_pattern)
  string(REGEX REPLACE "(${line_pattern})" "\\1\n" bytes "${bytes}")
  string(REGEX REPLACE ", \n" ",\n    " bytes "${bytes}")
  string(REGEX REPLACE "[, \n]+$" "" bytes "${bytes}")

  get_filename_component(input_name "${INPUT}" NAME)
  file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${input_name} by embed_binary.cmake at build time; edit the\n"
    "// table file, not this one.\n"
    "#include \"${HEADER}\"\n"
    "\n"
    "const std::array<std::uint8_t, ${SIZE}> ${SYMBOL} = {\n"
    "    ${bytes}};\n")
  # Rewriting an unchanged source would only force a needless recompile.
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(EMBED_BINARY_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# embed_binary(<out_var> <input> <symbol> <size> <header>): adds the build rule
# that writes <symbol>.cpp into the current binary directory from <input>,
# rerun whenever <input> or this script changes, and stores the source's path
# in <out_var>.
function(embed_binary out_var input symbol size header)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}"
            "-DINPUT=${input}" "-DOUTPUT=${output}" "-DSYMBOL=${symbol}"
            "-DSIZE=${size}" "-DHEADER=${header}"
            -P "${EMBED_BINARY_SCRIPT}"
    DEPENDS "${input}" "${EMBED_BINARY_SCRIPT}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()
