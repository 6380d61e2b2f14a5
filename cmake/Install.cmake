# `cmake --install`: the program in bin/, its packaged resources in share/tessaroam/ (where the
# program finds them from its own folder, ../share/tessaroam), the launcher entry, icons,
# AppStream metadata, the manual page, and the fonts' licences in share/doc/tessaroam/.
include(GNUInstallDirs)
set(TESSAROAM_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/tessaroam")

# Before anything is copied: a prefix the installer cannot write to is named plainly, with
# the two ways out, instead of failing half-way through the tree.
install(CODE [[
  set(_tessaroam_target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(_tessaroam_probe "${_tessaroam_target}")
  while(NOT EXISTS "${_tessaroam_probe}")
    get_filename_component(_tessaroam_probe "${_tessaroam_probe}" DIRECTORY)
  endwhile()
  execute_process(COMMAND test -d "${_tessaroam_probe}" -a -w "${_tessaroam_probe}"
                  RESULT_VARIABLE _tessaroam_writable)
  if(NOT _tessaroam_writable EQUAL 0)
    message(FATAL_ERROR
      "Cannot install Tessaroam into ${_tessaroam_target}: ${_tessaroam_probe} is not a "
      "folder you may write to. Choose a prefix of your own (cmake --install build --prefix "
      "~/.local) or install as root (sudo cmake --install build).")
  endif()
]])

install(TARGETS tessaroam RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${TESSAROAM_RESOURCE_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tessaroam")
# The icon theme's tree, as the generator wrote it beside the other resources.
install(DIRECTORY "${TESSAROAM_RESOURCE_DIR}/icons/hicolor"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(DIRECTORY "${TESSAROAM_RESOURCE_DIR}/fonts/LICENSES/"
        DESTINATION "${TESSAROAM_DOC_DIR}/fonts")
install(FILES "${CMAKE_SOURCE_DIR}/NOTICE" DESTINATION "${TESSAROAM_DOC_DIR}")
install(FILES "${CMAKE_SOURCE_DIR}/dist/tessaroam.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
set(TESSAROAM_METAINFO "${CMAKE_BINARY_DIR}/dist/example.vextrel.tessaroam.metainfo.xml")
configure_file("${CMAKE_SOURCE_DIR}/dist/tessaroam.metainfo.xml.in" "${TESSAROAM_METAINFO}"
               @ONLY)
install(FILES "${TESSAROAM_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The manual page, written by the program's own option table (the one --help prints).
add_executable(tessaroam_manpage "${CMAKE_SOURCE_DIR}/tools/manpage/main.cpp")
target_link_libraries(tessaroam_manpage PRIVATE tessaroam_game tessaroam_options)
set(TESSAROAM_MANPAGE "${CMAKE_BINARY_DIR}/dist/tessaroam.6")
add_custom_command(
  OUTPUT "${TESSAROAM_MANPAGE}.gz"
  COMMAND tessaroam_manpage "${TESSAROAM_MANPAGE}"
  COMMAND gzip -9nf "${TESSAROAM_MANPAGE}"
  DEPENDS tessaroam_manpage
  COMMENT "Writing the manual page tessaroam.6"
  VERBATIM)
add_custom_target(manpage ALL DEPENDS "${TESSAROAM_MANPAGE}.gz")
install(FILES "${TESSAROAM_MANPAGE}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
