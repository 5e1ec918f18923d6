# Writes a shell's completion (bash, zsh, fish) from its template with the
# registry's formats and options, export and read, which the program
# format_names prints.
#
#     cmake -DFORMAT_NAMES=PROGRAM -DIN=tessery-cli.bash.in -DOUT=tessery-cli.bash -P make_completion.cmake
execute_process(COMMAND ${FORMAT_NAMES} OUTPUT_VARIABLE TESSERY_FORMATS OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${FORMAT_NAMES} --options OUTPUT_VARIABLE TESSERY_FORMAT_OPTIONS
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${FORMAT_NAMES} --read-options OUTPUT_VARIABLE TESSERY_READ_OPTIONS
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE " " " | " TESSERY_FORMAT_OPTIONS_CASE "${TESSERY_FORMAT_OPTIONS}")
string(REPLACE " " " | " TESSERY_READ_OPTIONS_CASE "${TESSERY_READ_OPTIONS}")
configure_file(${IN} ${OUT} @ONLY)
