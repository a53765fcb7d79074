# The `torvo` command and the terminal host it becomes. The command links GIO only, so a launch
# handed to a running Torvo never pays for loading GTK and WebKitGTK; the host is the whole
# application and keeps the program name torvo (process lists, WM_CLASS).
# Included by the top-level CMakeLists.txt once the modules exist.
include(GNUInstallDirs)
pkg_check_modules(TORVO_GIO REQUIRED IMPORTED_TARGET gio-2.0)

add_executable(torvo_host ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(torvo_host PRIVATE torvo_lib)
set_target_properties(torvo_host PROPERTIES OUTPUT_NAME torvo
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/libexec/torvo)

file(RELATIVE_PATH _torvo_host_dir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/torvo)
add_executable(torvo
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_exec.cpp
  ${CMAKE_SOURCE_DIR}/src/lib/start_options.cpp
  ${CMAKE_SOURCE_DIR}/src/lib/options.cpp
  ${CMAKE_SOURCE_DIR}/src/lib/single_instance.cpp
  ${CMAKE_SOURCE_DIR}/src/util/utf8.cpp)
target_include_directories(torvo PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(torvo PRIVATE TORVO_HOST_INSTALLED_DIR="${_torvo_host_dir}")
target_link_libraries(torvo PRIVATE PkgConfig::TORVO_GIO)
# The host is part of the command: building one builds both.
add_dependencies(torvo torvo_host)

install(TARGETS torvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS torvo_host RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/torvo)
