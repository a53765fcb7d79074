# Hardened release builds with the flags Debian builds its packages with: fortified libc calls in
# optimised code, stack protector, stack clash and control-flow protection, position-independent
# executables, and relocations resolved at start and then made read-only. Sanitizer and fuzzing
# builds keep their own instrumentation instead.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(TORVO_SANITIZE STREQUAL "" AND NOT TORVO_FUZZ)
  # Fortification needs optimisation; a debug build would only warn.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                      -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
