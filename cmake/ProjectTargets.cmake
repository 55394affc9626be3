# Every folder of src/ is one static library made of the sources it holds, so that a
# new type needs no edit here: add its .h/.cpp pair to the folder.
#
#   project_library(platform_foundation
#     PUBLIC_DEPS ...      libraries the public headers need
#     PRIVATE_DEPS ...     libraries only the .cpp files need (Qt, SQLite, ...)
#     SUBDIRS a b          further folders whose sources belong to it)
# The platform's Qt-based private headers live under private/, which only the platform's
# own targets (its libraries, tests, benchmarks and fuzzers) have on their include path: the
# system's code cannot name them, so it never reaches Qt.
function(platform_internals name)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/src/platform/" inSources)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/tests/platform/" inTests)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/bench/" inBench)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/fuzz/" inFuzz)
  if(inSources EQUAL 0 OR inTests EQUAL 0 OR inBench EQUAL 0 OR inFuzz EQUAL 0)
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/private")
  endif()
endfunction()

# The folders' paths are compiled only into the sources that name them, so that the
# other objects do not depend on where the tree lies (a second checkout then reuses
# the compiler cache, and moving the tree rebuilds three files, not all). A unity build
# (ci, asan) gives them to the whole target instead: its units name every source by its
# absolute path anyway, and a source with definitions of its own would be compiled alone,
# parsing every header it reads once more.
function(define_paths_where_used target sources)
  if(CMAKE_UNITY_BUILD)
    target_compile_definitions(${target} PRIVATE ${ARGN})
    return()
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" uses REGEX "LEXISHELF_(RESOURCES|TEST_SOURCE|SOURCE)_DIR" LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
    endif()
  endforeach()
endfunction()

# A definition holding a path of this checkout goes only to the target's sources that use
# it, or include a test header that does, so that the compiler cache serves every other
# unit to any checkout of the project; in a unity build, to the whole target (as above).
function(target_path_definitions target)
  if(CMAKE_UNITY_BUILD)
    target_compile_definitions(${target} PRIVATE ${ARGN})
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/*.h")
  foreach(def IN LISTS ARGN)
    string(REGEX REPLACE "=.*" "" name "${def}")
    set(pattern "${name}")
    foreach(header IN LISTS headers)
      file(STRINGS "${header}" uses REGEX "${name}" LIMIT_COUNT 1)
      if(uses)
        get_filename_component(base "${header}" NAME)
        string(REPLACE "." "[.]" base "${base}")
        string(APPEND pattern "|[/\"]${base}\"")
      endif()
    endforeach()
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}")
      if(source MATCHES "[.]cpp$")
        file(STRINGS "${source}" uses REGEX "${pattern}" LIMIT_COUNT 1)
        if(uses)
          set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS "${def}")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

function(project_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS;SUBDIRS" ${ARGN})
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  # The folder's private headers belong to it too (moc reads those that declare QObjects).
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB_RECURSE privateHeaders CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/private/${folder}/*.h")
  if(NOT sources)
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${privateHeaders})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
  define_paths_where_used(${name} "${sources}" LEXISHELF_RESOURCES_DIR="${LEXISHELF_RESOURCES_DIR}")
  platform_internals(${name})
endfunction()

# Sanitized programs run several times slower: their tests get longer to finish.
if(LEXISHELF_SANITIZE OR LEXISHELF_FUZZ)
  set(LEXISHELF_TEST_TIMEOUT 3600)
else()
  set(LEXISHELF_TEST_TIMEOUT 900)
endif()

# One test executable per folder of tests/, linking the shared test main.
#   project_tests(foundation_tests DEPS platform_foundation [SUBDIRS ...] [APART filter ...]
#                 [ALONE source ...])
# Each APART filter (gtest syntax) runs as a test entry of its own, so that long tests
# run beside the rest of their program. An ALONE source is compiled by itself in a unity
# build. A test source keeps its helpers in a namespace named after the file, so that
# any sources of its program can share a unit.
function(project_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS;APART;ALONE" ${ARGN})
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_executable(${name} ${sources})
  foreach(source IN LISTS ARG_ALONE)
    set_property(SOURCE "${source}" PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  target_link_libraries(${name} PRIVATE test_main test_mocks ${ARG_DEPS} GTest::gtest GTest::gmock)
  # A test unit's time goes mostly to the headers its sources share and the inline code
  # they bring, which larger batches parse and generate once for more tests.
  if(CMAKE_UNITY_BUILD AND LEXISHELF_TEST_UNITY_BATCH_SIZE)
    set_property(TARGET ${name} PROPERTY UNITY_BUILD_BATCH_SIZE ${LEXISHELF_TEST_UNITY_BATCH_SIZE})
  endif()
  target_precompile_headers(${name} REUSE_FROM test_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  define_paths_where_used(${name} "${sources}"
    LEXISHELF_RESOURCES_DIR="${LEXISHELF_RESOURCES_DIR}"
    LEXISHELF_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    LEXISHELF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  platform_internals(${name})
  set(rest "")
  set(part 1)
  foreach(filter IN LISTS ARG_APART)
    math(EXPR part "${part} + 1")
    add_test(NAME ${name}_part${part} COMMAND ${name} --gtest_brief=1 --gtest_filter=${filter})
    # A filter that matches nothing would pass unnoticed.
    set_tests_properties(${name}_part${part} PROPERTIES TIMEOUT ${LEXISHELF_TEST_TIMEOUT} FAIL_REGULAR_EXPRESSION "PASSED  \\] 0 tests")
    string(APPEND rest ":${filter}")
  endforeach()
  if(rest)
    string(SUBSTRING "${rest}" 1 -1 rest)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 --gtest_filter=-${rest})
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${LEXISHELF_TEST_TIMEOUT})
endfunction()

# MAIN qt gives the program a main() with an offscreen Qt application, MAIN offscreen one
# with the kit's offscreen application and virtual clock (bench/BenchMain.cpp); without
# MAIN the program brings its own.
function(project_bench name)
  cmake_parse_arguments(ARG "" "MAIN" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  if(ARG_MAIN)
    target_link_libraries(${name} PRIVATE bench_main_${ARG_MAIN})
  endif()
  target_compile_definitions(${name} PRIVATE LEXISHELF_RESOURCES_DIR="${LEXISHELF_RESOURCES_DIR}")
  # Each program holds the debug information of the whole application: compressed, the
  # fifty of them fit on a shared disk and still name their functions in a profile.
  target_link_options(${name} PRIVATE "LINKER:--compress-debug-sections=zlib")
  platform_internals(${name})
endfunction()
