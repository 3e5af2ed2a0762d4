# lgx_unity(<target>): the target's files are compiled a few to one compiler
# run, so the headers they share (Qt, the test framework, the platform) are
# parsed once per batch rather than once per file: a test file spends most of
# its compile time in those headers. A folder listed in LEDGRIX_FILE_BY_FILE
# still has files that give file-local helpers the same names, and is compiled
# file by file until they are renamed or shared.
function(lgx_unity target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder IN_LIST LEDGRIX_FILE_BY_FILE)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# The libraries' functions and data each in a section of its own, so that
# lgx_program drops from a shipped program whatever of them it never reaches:
# the seams that only tests set (Reset...Hooks, setProgramFolder, the change
# and sync hooks) stay out of the installed binaries. Not in the sanitizer
# tree, whose programs are not shipped.
function(lgx_separate_sections target)
  if(NOT LEDGRIX_SANITIZE)
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  endif()
endfunction()

# lgx_program(<target>): a program that is installed; see lgx_separate_sections.
# It finds the program's modules from its own place, not on a run path: one
# CMake makes room to rewrite at install time is padded with an empty entry,
# which the loader reads as the current folder.
function(lgx_program target)
  set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON)
  if(NOT LEDGRIX_SANITIZE)
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
  endif()
endfunction()

# lgx_library(<name> SOURCES ... [DEPS ...])
# One static library per folder; the folder's parent (the repository root) is
# the include root, so headers are included as "platform/base/Cp932.h".
function(lgx_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  lgx_separate_sections(${name})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  lgx_link_check(${name})
endfunction()

# Where the tests keep their scratch folders. In memory when the machine has
# room there (2 GB free in /dev/shm): creating, renaming and removing files on
# a disk's file system was a good part of the suite's time, and no test needs
# a disk (the durability tests kill processes, they do not cut the power).
# Else, and when LEDGRIX_TEST_SCRATCH is set to "build", under the build tree.
set(LEDGRIX_TEST_SCRATCH "" CACHE STRING "Root of the tests' scratch folders (empty: in memory when there is room)")
set(LGX_TEST_SCRATCH_ROOT ${CMAKE_BINARY_DIR})
if(NOT LEDGRIX_TEST_SCRATCH)
  execute_process(COMMAND df -Pk /dev/shm OUTPUT_VARIABLE lgx_shm RESULT_VARIABLE lgx_shm_rc
    ERROR_QUIET)
  execute_process(COMMAND test -w /dev/shm RESULT_VARIABLE lgx_shm_writable)
  if(lgx_shm_rc EQUAL 0 AND lgx_shm_writable EQUAL 0 AND
     lgx_shm MATCHES "\n[^ ]+ +[0-9]+ +[0-9]+ +([0-9]+)")
    if(CMAKE_MATCH_1 GREATER_EQUAL 2097152)
      string(MD5 lgx_tree "${CMAKE_BINARY_DIR}")
      string(SUBSTRING ${lgx_tree} 0 12 lgx_tree)
      set(LGX_TEST_SCRATCH_ROOT /dev/shm/ledgrix-tests-${lgx_tree})
    endif()
  endif()
elseif(NOT LEDGRIX_TEST_SCRATCH STREQUAL "build")
  set(LGX_TEST_SCRATCH_ROOT ${LEDGRIX_TEST_SCRATCH})
endif()

# Every test runs through this, as a fresh account with a home of its own
# (tests/support/own-account): the suite takes nothing from the account or
# the session that runs it.
set(LGX_OWN_ACCOUNT bash ${PROJECT_SOURCE_DIR}/tests/support/own-account)

# lgx_test(<name> SOURCES ... [DEPS ...] [SHARDS n] [COST seconds])
# One GoogleTest executable per test folder, registered as one CTest test, or
# as n tests that each run every n-th of its cases so that ctest -j runs them
# side by side (each with a scratch folder of its own). COST, about the
# seconds a test takes, lets ctest start the long ones first in a build tree
# that has not run them before (a fresh clone in CI), instead of last.
function(lgx_test name)
  cmake_parse_arguments(ARG "" "SHARDS;COST" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock
    $<TARGET_NAME_IF_EXISTS:lgx_testing>)
  # A test may register the folders as the program does.
  if(TARGET lgx_subsystems)
    target_link_libraries(${name} PRIVATE lgx_subsystems)
  endif()
  lgx_unity(${name})
  if(LEDGRIX_SANITIZE)
    # A test program's own code is set-up and assertions; the sanitizers watch
    # the product code it calls, which keeps -O1. Unoptimised, the assertion
    # macros compile in half the time.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # Test programs write their files without waiting for the disk; the
  # durability tests and the jobs a test kills write as the program does.
  if(TARGET lgx_records AND TARGET lgx_ini)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/QuickWrites.cpp)
    target_link_libraries(${name} PRIVATE lgx_records lgx_ini)
  endif()
  file(RELATIVE_PATH here ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(scratch ${LGX_TEST_SCRATCH_ROOT}/${here}/tmp)
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${LGX_OWN_ACCOUNT} home $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LEDGRIX_TEST_TMP=${scratch}"
      TIMEOUT 600 COST ${ARG_COST})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${LGX_OWN_ACCOUNT} home $<TARGET_FILE:${name}>)
    set_tests_properties(${name}/${shard} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LEDGRIX_TEST_TMP=${scratch}/${shard};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}"
      TIMEOUT 600 COST ${ARG_COST})
  endforeach()
endfunction()

# The program's folders by floor, lowest first (the table in docs/folders-and-floors.md). A folder's
# library links the platform and the folders of the floors below its own,
# never one of its own floor or above, so the static libraries form no link
# cycle and an upward call fails to link (see lgx_link_check). Folders that
# share a floor are joined by a comma.
set(LEDGRIX_FLOORS data shell categories environment accounts entry postings aggregation
  cashbook bankbook reports lifecycle "envreports,utility")
set(LEDGRIX_PLATFORM_LIBS lgx_base lgx_ini lgx_draw lgx_forms lgx_records lgx_print lgx_sys
  lgx_archive)

# lgx_floors_below(<folder> <out>): the libraries a folder of the program may link.
function(lgx_floors_below folder out)
  set(below ${LEDGRIX_PLATFORM_LIBS})
  set(found FALSE)
  foreach(floor IN LISTS LEDGRIX_FLOORS)
    string(REPLACE "," ";" floor_folders "${floor}")
    if(folder IN_LIST floor_folders)
      set(found TRUE)
      break()
    endif()
    foreach(f IN LISTS floor_folders)
      list(APPEND below lgx_${f})
    endforeach()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${folder} stands on no floor of LEDGRIX_FLOORS")
  endif()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

# lgx_link_check(<library>): a program made of every object of the library and
# of nothing but the libraries it links, built with the rest. A call to a
# function of a library it does not link (a folder above its floor) is an
# undefined reference there, which a static library alone never reports.
function(lgx_link_check name)
  # What links is the same with the sanitizers; their tree skips the check,
  # whose programs would weigh a gigabyte there.
  if(LEDGRIX_SANITIZE)
    return()
  endif()
  add_executable(${name}_linkcheck ${PROJECT_SOURCE_DIR}/cmake/LinkCheck.cpp)
  target_link_libraries(${name}_linkcheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  set_target_properties(${name}_linkcheck PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linkcheck)
endfunction()

# lgx_folder_library(<name> [DEPS ...] [EXTRA ...] [REGISTRATION files...])
# The folder's *.cpp files make the library, so that several people can add
# files to one folder without touching its CMakeLists.txt. A platform library
# names its DEPS; a folder of the program links the floors below it.
# REGISTRATION names the files that install the folder's windows into the
# hooks of folders above it (its Link... and Register... routines): they make
# the folder's registration library, <name>_links, which may link every folder
# and is linked by the programs and the tests alone.
function(lgx_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA;REGISTRATION" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(registration)
  foreach(file IN LISTS ARG_REGISTRATION)
    list(APPEND registration ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(registration)
    list(REMOVE_ITEM sources ${registration})
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  lgx_separate_sections(${name})
  set(deps ${ARG_DEPS})
  # Judged by the path inside the project: the clone itself may lie under a
  # folder of any name, platform/ included.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder MATCHES "^platform/")
    lgx_floors_below(${folder} deps)
  endif()
  foreach(dep IN LISTS deps)
    target_link_libraries(${name} PUBLIC $<TARGET_NAME_IF_EXISTS:${dep}>)
  endforeach()
  lgx_unity(${name})
  if(ARG_EXTRA)
    target_link_libraries(${name} PUBLIC ${ARG_EXTRA})
  endif()
  lgx_link_check(${name})
  if(registration)
    add_library(${name}_links STATIC ${registration})
    lgx_separate_sections(${name}_links)
    target_link_libraries(${name}_links PUBLIC ${name} lgx_folders)
  endif()
endfunction()

# lgx_folder_test(<name> [DEPS ...] [SHARDS n]): every *.cpp of the test folder in one executable.
function(lgx_folder_test name)
  cmake_parse_arguments(ARG "" "SHARDS;COST" "DEPS;EXTRA" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    list(APPEND deps $<TARGET_NAME_IF_EXISTS:${dep}>)
  endforeach()
  lgx_test(${name} SOURCES ${sources} DEPS ${deps} ${ARG_EXTRA} SHARDS ${ARG_SHARDS}
    COST ${ARG_COST})
endfunction()
