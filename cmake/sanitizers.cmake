# Sanitizer and fuzzing builds. TORVO_SANITIZE=address instruments everything with AddressSanitizer
# and UndefinedBehaviorSanitizer, TORVO_SANITIZE=thread with ThreadSanitizer; TORVO_FUZZ adds the
# libFuzzer targets of fuzz/ (clang only) and the coverage they need.
set(TORVO_SANITIZE "" CACHE STRING "Sanitizer build: address (with undefined) or thread")
set_property(CACHE TORVO_SANITIZE PROPERTY STRINGS "" address thread)
option(TORVO_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)

set(torvo_sanitize_flags "")
if(TORVO_SANITIZE STREQUAL "address")
  # Undefined behaviour stops the test that meets it instead of scrolling past as a warning.
  list(APPEND torvo_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
elseif(TORVO_SANITIZE STREQUAL "thread")
  list(APPEND torvo_sanitize_flags -fsanitize=thread)
elseif(NOT TORVO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TORVO_SANITIZE must be empty, address or thread, not '${TORVO_SANITIZE}'")
endif()

if(TORVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TORVO_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(TORVO_SANITIZE STREQUAL "thread")
    message(FATAL_ERROR "TORVO_FUZZ goes with TORVO_SANITIZE=address (or none), not thread")
  endif()
  # Coverage for the fuzzer in every library; the fuzzer's main is linked only into fuzz targets.
  list(APPEND torvo_sanitize_flags -fsanitize=fuzzer-no-link)
endif()

if(torvo_sanitize_flags)
  # Frame pointers keep the reports' stacks whole at RelWithDebInfo.
  add_compile_options(${torvo_sanitize_flags} -fno-omit-frame-pointer)
  add_link_options(${torvo_sanitize_flags})
endif()
