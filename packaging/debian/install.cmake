# The package's /usr/share/doc/torvo: the changelog and the copyright file, with the licence
# text of every third-party piece the executable carries. Included by the top-level CMakeLists.txt.
include(GNUInstallDirs)

# Dated by SOURCE_DATE_EPOCH when it is set, so a rebuild of a release is identical.
string(TIMESTAMP TORVO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/changelog OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz
                RESULT_VARIABLE _torvo_gzip)
if(NOT _torvo_gzip EQUAL 0)
  message(FATAL_ERROR "cannot compress the changelog")
endif()
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The bundled npm packages are read from node_modules, which only a build of the UI has.
if(TORVO_BUILD_UI)
  find_program(TORVO_NODE node REQUIRED)
  file(GLOB _torvo_licences CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/licenses/*)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/copyright
    COMMAND ${TORVO_NODE} ${CMAKE_CURRENT_LIST_DIR}/copyright.mjs ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/copyright
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/copyright.mjs ${_torvo_licences} ${CMAKE_SOURCE_DIR}/package.json ${CMAKE_SOURCE_DIR}/LICENSE
            ${CMAKE_SOURCE_DIR}/package-lock.json ${CMAKE_SOURCE_DIR}/public/fonts/OFL.txt
            ${CMAKE_SOURCE_DIR}/public/fonts/CASCADIA-LICENSE.txt
    COMMENT "Writing the package's copyright file"
    VERBATIM)
  add_custom_target(torvo_copyright ALL DEPENDS ${CMAKE_BINARY_DIR}/copyright)
  install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
