# Desktop integration: the menu entry and its icons where Linux desktops look.
# Included by the top-level CMakeLists.txt once the torvo target exists.
include(GNUInstallDirs)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/torvo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/dev.torvo.terminal.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# One PNG per size the hicolor theme lists, the same drawing the web manifest uses.
set(_torvo_icons
  16 ${CMAKE_SOURCE_DIR}/public/favicon-16x16.png
  32 ${CMAKE_SOURCE_DIR}/public/favicon-32x32.png
  48 ${CMAKE_CURRENT_LIST_DIR}/icons/torvo-48.png
  64 ${CMAKE_CURRENT_LIST_DIR}/icons/torvo-64.png
  128 ${CMAKE_CURRENT_LIST_DIR}/icons/torvo-128.png
  192 ${CMAKE_SOURCE_DIR}/public/android-chrome-192x192.png
  256 ${CMAKE_CURRENT_LIST_DIR}/icons/torvo-256.png
  512 ${CMAKE_SOURCE_DIR}/public/android-chrome-512x512.png)
while(_torvo_icons)
  list(POP_FRONT _torvo_icons _size _file)
  install(FILES ${_file} RENAME torvo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endwhile()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/torvo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page, stamped with the version and compressed the way Debian installs manual pages
# (the x-terminal-emulator alternative links its page to this file).
configure_file(${CMAKE_CURRENT_LIST_DIR}/torvo.1.in ${CMAKE_BINARY_DIR}/torvo.1 @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/torvo.1 OUTPUT_FILE ${CMAKE_BINARY_DIR}/torvo.1.gz
                RESULT_VARIABLE _torvo_gzip)
if(NOT _torvo_gzip EQUAL 0)
  message(FATAL_ERROR "cannot compress the manual page")
endif()
install(FILES ${CMAKE_BINARY_DIR}/torvo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
