# Sanitizer and fuzzing flags, applied to everything in the build tree that asks for them.
if(KRV_SANITIZE STREQUAL "asan")
  set(krv_san -fsanitize=address,undefined -fsanitize=float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${krv_san})
  add_link_options(${krv_san})
elseif(KRV_SANITIZE STREQUAL "tsan")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(KRV_SANITIZE)
  message(FATAL_ERROR "KRV_SANITIZE must be empty, asan or tsan")
endif()

if(KRV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KRV_FUZZ needs clang")
  endif()
  set(krv_fuzz_flags -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
      -fno-omit-frame-pointer -g)
  add_compile_options(${krv_fuzz_flags})
  add_link_options(-fsanitize=address,undefined)
endif()
