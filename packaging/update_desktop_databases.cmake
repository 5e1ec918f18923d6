# Run by cmake --install after the files are in place: rebuilds the MIME and
# desktop databases of the prefix, where the programs exist. A staged
# install (DESTDIR, as cpack's for the package) is left alone: its databases
# belong to the system the files end up on, whose package triggers build
# them.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(share "${CMAKE_INSTALL_PREFIX}/${TESSERY_INSTALL_DATADIR}")
if(TESSERY_UPDATE_MIME_DATABASE)
  message(STATUS "Updating the MIME database in ${share}/mime")
  execute_process(COMMAND "${TESSERY_UPDATE_MIME_DATABASE}" "${share}/mime")
endif()
if(TESSERY_UPDATE_DESKTOP_DATABASE)
  message(STATUS "Updating the desktop database in ${share}/applications")
  execute_process(COMMAND "${TESSERY_UPDATE_DESKTOP_DATABASE}" "${share}/applications")
endif()
