# Helpers that assemble the suite's deliverables from the subsystem directories.
#
# Each src/<subsystem>/CMakeLists.txt registers its sources with krv_sources() or
# krv_glob_sources(); krv_create_libraries() then builds:
#   krv_common            depth-independent code, compiled once (static, PIC)
#   krv_px_<depth>        depth-dependent code, compiled once per pixel depth (static, PIC)
#   KRV7_Common_64_AE     the shared library (synchronisation, OpenGL toolkit, exported flag)
#   KRV7_AE_<X>_64        the three loadable modules
# Depth-independent code never calls depth-dependent code, so krv_common links on its own.

set(KRV_DEPTHS float 8bit 16bit)
set(KRV_DEPTH_DEFINE_float KRV_BUILD_FLOAT=1)
set(KRV_DEPTH_DEFINE_8bit KRV_BUILD_8BIT=1)
set(KRV_DEPTH_DEFINE_16bit KRV_BUILD_16BIT=1)
set(KRV_MODULE_NAME_float KRV7_AE_Float_64)
set(KRV_MODULE_NAME_8bit KRV7_AE_8Bit_64)
set(KRV_MODULE_NAME_16bit KRV7_AE_16Bit_64)

set(KRV_SOURCE_KINDS COMMON DEPTH INTEGER_DEPTHS DEPTH_16BIT SHARED_LIB MODULE_ENTRY)

# krv_sources(<kind> file...)
#   COMMON          compiled once into krv_common
#   DEPTH           compiled per depth into krv_px_<depth>
#   INTEGER_DEPTHS  compiled for the 8-bit and 16-bit builds only
#   DEPTH_16BIT     compiled for the 16-bit build only
#   SHARED_LIB      compiled into the shared library KRV7_Common_64_AE (libraries it alone
#                   links are appended to the global property KRV_SHARED_LIB_LIBS)
#   MODULE_ENTRY    compiled per depth directly into each module (the exported entry points)
function(krv_sources kind)
  if(NOT kind IN_LIST KRV_SOURCE_KINDS)
    message(FATAL_ERROR "krv_sources: unknown kind ${kind}")
  endif()
  set(files)
  foreach(f IN LISTS ARGN)
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND files ${abs})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KRV_SOURCES_${kind} ${files})
endfunction()

# krv_glob_sources(<kind> [EXCLUDE file...]): every .cpp below the current directory.
function(krv_glob_sources kind)
  cmake_parse_arguments(G "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS G_EXCLUDE)
    get_filename_component(abs ${ex} ABSOLUTE)
    list(REMOVE_ITEM found ${abs})
  endforeach()
  krv_sources(${kind} ${found})
endfunction()

# Adds every direct subdirectory of <dir> that has a CMakeLists.txt.
function(krv_add_existing_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

function(krv_sources_or_placeholder out kind)
  get_property(files GLOBAL PROPERTY KRV_SOURCES_${kind})
  if(NOT files)
    set(placeholder ${CMAKE_BINARY_DIR}/generated/empty_${kind}.cpp)
    file(WRITE ${placeholder} "// No sources of this kind yet.\n")
    set(files ${placeholder})
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(krv_use_project_includes target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
endfunction()

function(krv_create_libraries)
  krv_sources_or_placeholder(common_sources COMMON)
  add_library(krv_common STATIC ${common_sources})
  krv_use_project_includes(krv_common)
  find_package(PNG REQUIRED)  # the user-interface pictures
  target_link_libraries(krv_common PUBLIC krv_compat aesdk Threads::Threads PNG::PNG)

  get_property(depth_sources GLOBAL PROPERTY KRV_SOURCES_DEPTH)
  get_property(integer_sources GLOBAL PROPERTY KRV_SOURCES_INTEGER_DEPTHS)
  get_property(deep_sources GLOBAL PROPERTY KRV_SOURCES_DEPTH_16BIT)
  get_property(entry_sources GLOBAL PROPERTY KRV_SOURCES_MODULE_ENTRY)

  krv_sources_or_placeholder(shared_sources SHARED_LIB)
  add_library(KRV7_Common_64_AE SHARED ${shared_sources})
  krv_use_project_includes(KRV7_Common_64_AE)
  target_compile_definitions(KRV7_Common_64_AE PRIVATE KRV_BUILDING_COMMON_LIB=1)
  # No process-unique symbols (GCC's default for statics of inline functions), which would keep
  # the library loaded after its last user unloads it: its static cleaner must run at unload.
  target_compile_options(KRV7_Common_64_AE PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  target_link_libraries(KRV7_Common_64_AE PRIVATE krv_compat aesdk Threads::Threads)
  # The OpenGL toolkit's libraries (EGL, GL, GLU), which only the shared library links.
  get_property(shared_libs GLOBAL PROPERTY KRV_SHARED_LIB_LIBS)
  if(shared_libs)
    target_link_libraries(KRV7_Common_64_AE PRIVATE ${shared_libs})
  endif()
  # Functions bind locally; data does not, so an executable that reads the exported flag and
  # the library share one copy of it.
  target_link_options(KRV7_Common_64_AE PRIVATE -Wl,-Bsymbolic-functions)
  # clang leaves the sanitizer runtime to the executable, so a fuzz build's shared library
  # has undefined sanitizer symbols until it is loaded.
  if(NOT KRV_FUZZ)
    target_link_options(KRV7_Common_64_AE PRIVATE -Wl,--no-undefined)
  endif()

  foreach(depth IN LISTS KRV_DEPTHS)
    set(sources ${depth_sources})
    if(NOT depth STREQUAL "float")
      list(APPEND sources ${integer_sources})
    endif()
    if(depth STREQUAL "16bit")
      list(APPEND sources ${deep_sources})
    endif()
    if(NOT sources)
      set(sources ${CMAKE_BINARY_DIR}/generated/empty_depth.cpp)
      file(WRITE ${sources} "// No depth-dependent sources yet.\n")
    endif()
    add_library(krv_px_${depth} STATIC ${sources})
    krv_use_project_includes(krv_px_${depth})
    target_compile_definitions(krv_px_${depth} PUBLIC ${KRV_DEPTH_DEFINE_${depth}})
    target_link_libraries(krv_px_${depth} PUBLIC krv_common KRV7_Common_64_AE)

    set(module ${KRV_MODULE_NAME_${depth}})
    set(module_sources ${entry_sources})
    if(NOT module_sources)
      set(module_sources ${CMAKE_BINARY_DIR}/generated/empty_entry.cpp)
      file(WRITE ${module_sources} "// The entry points are not built yet.\n")
    endif()
    add_library(${module} MODULE ${module_sources})
    set_target_properties(${module} PROPERTIES PREFIX "" BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN"
                          LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/module.map)
    # Every object of the suite goes into the module, whether or not the entry file names it.
    target_link_options(${module} PRIVATE
      "LINKER:--whole-archive" $<TARGET_FILE:krv_px_${depth}> $<TARGET_FILE:krv_common>
      "LINKER:--no-whole-archive"
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/module.map -Wl,-Bsymbolic -Wl,--no-undefined)
    target_link_libraries(${module} PRIVATE krv_px_${depth} krv_common KRV7_Common_64_AE)
  endforeach()
endfunction()

# krv_test_suite(LABEL <label> [PER_DEPTH] [LIBS lib...] [EXCLUDE file...])
# Builds the GoogleTest files below the current directory into one executable, or one per
# depth with PER_DEPTH (each linked against that depth's library), and registers every case
# with ctest under <label>.
function(krv_test_suite)
  cmake_parse_arguments(T "PER_DEPTH" "LABEL" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS T_EXCLUDE)
    get_filename_component(abs ${ex} ABSOLUTE)
    list(REMOVE_ITEM sources ${abs})
  endforeach()
  if(NOT sources)
    return()
  endif()
  if(T_PER_DEPTH)
    set(variants ${KRV_DEPTHS})
  else()
    set(variants common)
  endif()
  foreach(variant IN LISTS variants)
    if(variant STREQUAL "common")
      set(exe tests_${T_LABEL})
      set(base krv_common)
    else()
      set(exe tests_${T_LABEL}_${variant})
      set(base krv_px_${variant})
    endif()
    add_executable(${exe} ${sources})
    target_link_libraries(${exe} PRIVATE ${T_LIBS} ${base} krv_test_main GTest::gtest GTest::gmock)
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # Tests find the committed resources through this, not through __FILE__, which ccache may
    # rewrite relative to the build folder.
    target_compile_definitions(${exe} PRIVATE KRV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${exe} TEST_PREFIX "${exe}." DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS ${T_LABEL} TIMEOUT 300)
  endforeach()
endfunction()

# krv_bench(<name> SOURCES file... [LIBS lib...]): a Google Benchmark program under bench/.
function(krv_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} krv_bench_support benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY KRV_BENCHMARKS bench_${name})
endfunction()

# krv_fuzz_target(<name> LABEL <label> SOURCES file... [LIBS lib...])
# With KRV_FUZZ the target is a libFuzzer program fuzz_<name>; otherwise the same source is
# linked with a replay main and ctest replays the committed corpus fuzz/corpus/<name>/.
function(krv_fuzz_target name)
  cmake_parse_arguments(F "" "LABEL" "SOURCES;LIBS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(KRV_FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    # ./dev fuzz finds every target in one folder.
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  else()
    add_executable(fuzz_replay_${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/support/ReplayMain.cpp)
    target_link_libraries(fuzz_replay_${name} PRIVATE ${F_LIBS})
    add_test(NAME fuzz_replay_${name} COMMAND fuzz_replay_${name} ${corpus})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS ${F_LABEL} TIMEOUT 600)
  endif()
  set_property(GLOBAL APPEND PROPERTY KRV_FUZZ_TARGETS ${name})
endfunction()
