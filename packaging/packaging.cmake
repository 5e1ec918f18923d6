# Installation (cmake --install) and the Debian package (cpack -G DEB).
# Included from the top-level CMakeLists.txt after the tessery target exists.

if(NOT TARGET tessery)
  return()
endif()

include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TESSERY_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TESSERY_ICON_SIZES 16 32 48 64 256)

# The icon is drawn at build time from its pixel table.
set(tessery_icon_dir ${CMAKE_BINARY_DIR}/packaging/icons)
set(tessery_icon_files ${tessery_icon_dir}/scalable/apps/tessery.svg)
foreach(size IN LISTS TESSERY_ICON_SIZES)
  list(APPEND tessery_icon_files ${tessery_icon_dir}/${size}x${size}/apps/tessery.png)
endforeach()
add_custom_command(
  OUTPUT ${tessery_icon_files}
  COMMAND Python3::Interpreter ${TESSERY_PACKAGING_DIR}/icon/make_icons.py
          ${TESSERY_PACKAGING_DIR}/icon/tessery-icon.txt ${tessery_icon_dir}
  DEPENDS ${TESSERY_PACKAGING_DIR}/icon/make_icons.py ${TESSERY_PACKAGING_DIR}/icon/tessery-icon.txt
  COMMENT "Drawing the tessery icon"
  VERBATIM)
add_custom_target(tessery_icons ALL DEPENDS ${tessery_icon_files})

# The editor's man page, packed as Debian wants man pages.
set(tessery_man ${CMAKE_BINARY_DIR}/packaging/tessery.1.gz)
add_custom_command(
  OUTPUT ${tessery_man}
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${PROJECT_SOURCE_DIR}/docs/man/tessery.1 ${tessery_man}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/tessery.1
  COMMENT "Packing the tessery man page"
  VERBATIM)
add_custom_target(tessery_man ALL DEPENDS ${tessery_man})

# The package's changelog, a Debian changelog of this version, packed.
set(tessery_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${TESSERY_PACKAGING_DIR}/doc/changelog.in ${tessery_changelog} @ONLY)
add_custom_command(
  OUTPUT ${tessery_changelog}.gz
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${tessery_changelog} ${tessery_changelog}.gz
  DEPENDS ${tessery_changelog}
  COMMENT "Packing the changelog"
  VERBATIM)
add_custom_target(tessery_changelog ALL DEPENDS ${tessery_changelog}.gz)

install(TARGETS tessery RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TESSERY_PACKAGING_DIR}/doc/copyright ${tessery_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TESSERY_PACKAGING_DIR}/metainfo/invalid.tessery.tessery.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${tessery_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TESSERY_PACKAGING_DIR}/tessery.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSERY_PACKAGING_DIR}/mime/tessery.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# File managers show the font files as their grid, drawn by tessery-cli.
if(TARGET tessery-cli)
  install(FILES ${TESSERY_PACKAGING_DIR}/thumbnailer/tessery.thumbnailer
          DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
endif()
install(FILES ${tessery_icon_dir}/scalable/apps/tessery.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS TESSERY_ICON_SIZES)
  install(FILES ${tessery_icon_dir}/${size}x${size}/apps/tessery.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# A package's triggers rebuild the desktop's MIME and application databases;
# a plain cmake --install has none, and until they are rebuilt the desktop
# neither knows .fnt files nor offers tessery for them.
find_program(TESSERY_UPDATE_MIME_DATABASE update-mime-database)
find_program(TESSERY_UPDATE_DESKTOP_DATABASE update-desktop-database)
install(CODE "set(TESSERY_UPDATE_MIME_DATABASE [[${TESSERY_UPDATE_MIME_DATABASE}]])
  set(TESSERY_UPDATE_DESKTOP_DATABASE [[${TESSERY_UPDATE_DESKTOP_DATABASE}]])
  set(TESSERY_INSTALL_DATADIR [[${CMAKE_INSTALL_DATADIR}]])")
install(SCRIPT ${TESSERY_PACKAGING_DIR}/update_desktop_databases.cmake)

# Debian's triggers of shared-mime-info, desktop-file-utils and the icon
# caches pick up the files above on installation: no maintainer scripts.
set(TESSERY_PACKAGE_MAINTAINER "tessery maintainers <maintainers@tessery.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR tessery)
set(CPACK_PACKAGE_CONTACT ${TESSERY_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for 8x8 character sets")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A small and fast desktop editor for the 8x8 fonts of text-mode home"
    "computers and PC display adapters: 256 glyphs of eight row bytes, read"
    "from and written to raw files of 768, 1024 or 2048 bytes. It also edits"
    "character screen maps.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TESSERY_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) turns the libraries the binary links into
# Debian's runtime packages with their minimum versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform is a plugin that no library links: without it the
# editor runs under Wayland only through XWayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")
include(CPack)
