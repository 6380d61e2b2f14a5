# Warnings and sanitizers applied to every target of the project (not to third-party code).
add_library(tessaroam_options INTERFACE)
target_compile_options(tessaroam_options INTERFACE -Wall -Wextra)
if(TESSAROAM_WERROR)
  target_compile_options(tessaroam_options INTERFACE -Werror)
endif()
if(TESSAROAM_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(tessaroam_options INTERFACE ${_san})
  target_link_options(tessaroam_options INTERFACE ${_san})
endif()
if(TESSAROAM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TESSAROAM_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  # Coverage for libFuzzer in every project library; the targets link the fuzzer's main.
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined
            -fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/sanitizer-ignorelist.txt)
  target_compile_options(tessaroam_options INTERFACE ${_fuzz})
  target_link_options(tessaroam_options INTERFACE ${_fuzz})
endif()
