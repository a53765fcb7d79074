# Installs the build into a scratch prefix and checks what desktops rely on: the binary,
# a valid menu entry naming it, its window class and its icon, and icons of the right size.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()

set(desktop ${PREFIX}/share/applications/torvo.desktop)
foreach(f bin/torvo share/applications/torvo.desktop share/icons/hicolor/scalable/apps/torvo.svg
          share/metainfo/dev.torvo.terminal.metainfo.xml)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

execute_process(COMMAND desktop-file-validate ${desktop} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "error")
  message(FATAL_ERROR "torvo.desktop does not validate: ${out}")
endif()
file(STRINGS ${desktop} entry)
foreach(line "Exec=torvo" "Icon=torvo" "StartupWMClass=torvo" "Name=Torvo" "[Desktop Action new-window]" "Name=New Window")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "torvo.desktop lacks ${line}")
  endif()
endforeach()

# Each hicolor PNG must be as large as its folder says; the size is in the IHDR chunk.
file(GLOB pngs ${PREFIX}/share/icons/hicolor/*/apps/torvo.png)
list(LENGTH pngs count)
if(count LESS 6)
  message(FATAL_ERROR "only ${count} hicolor PNG icons installed")
endif()
foreach(png ${pngs})
  string(REGEX MATCH "/([0-9]+)x([0-9]+)/apps/" _ ${png})
  file(READ ${png} ihdr OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${ihdr} 0 8 wh)
  string(SUBSTRING ${ihdr} 8 8 hh)
  math(EXPR w "0x${wh}")
  math(EXPR h "0x${hh}")
  if(NOT w EQUAL CMAKE_MATCH_1 OR NOT h EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "${png} is ${w}x${h}")
  endif()
endforeach()
message(STATUS "installed ${count} icons, torvo.desktop valid")
