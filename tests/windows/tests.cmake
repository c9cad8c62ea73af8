# The tests of the Windows build, run as Windows programs under Wine (the toolchain
# file names it as the emulator): each unit test program once, as one Wine process
# starts slowly, the Windows platform layer against the real system calls, and the
# smoke test of 卷閣.exe driven from outside by tests/windows/smoke.sh.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Tests of what only the POSIX side does (signals and descriptors a book inherits,
# PATH lookup, TZ, a rewrite killed or cut short by a resource limit), run by the
# Linux build alone. Tests of common ground keep their POSIX cases (permission bits as
# another user, fifos, resource limits, symbolic links) behind _WIN32 and run here too.
set(TV_POSIX_ONLY_TESTS)
foreach(file platform/inherited_state_test.cpp platform/command_line_program_test.cpp
             config/config_kill_test.cpp schedule/waits_test.cpp)
  list(APPEND TV_POSIX_ONLY_TESTS ${CMAKE_SOURCE_DIR}/tests/unit/${file})
endforeach()

file(GLOB UNIT_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*)
add_custom_target(unit_tests)
foreach(dir IN LISTS UNIT_DIRS)
  if(IS_DIRECTORY ${dir})
    get_filename_component(area ${dir} NAME)
    file(GLOB area_src CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(REMOVE_ITEM area_src ${TV_POSIX_ONLY_TESTS})
    if(area_src)
      add_executable(unit_${area} ${area_src})
      target_include_directories(unit_${area} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_link_libraries(unit_${area} PRIVATE tv_core_logic tv_catalogue_logic
        tv_scheduler_logic tv_dialogs_logic GTest::gtest_main GTest::gmock)
      add_test(NAME Windows.unit_${area} COMMAND unit_${area} --gtest_brief=1)
      set_tests_properties(Windows.unit_${area} PROPERTIES LABELS unit TIMEOUT 600)
      add_dependencies(unit_tests unit_${area})
    endif()
  endif()
endforeach()

# The resampler, which both builds draw with, and the header sizes checked before the
# imaging component decodes; their tests need no display, so they run here on their
# own, beside their sources.
add_executable(resample_tests ${CMAKE_SOURCE_DIR}/tests/gui/resample_test.cpp
                              ${CMAKE_SOURCE_DIR}/src/imaging/resample.cpp
                              ${CMAKE_SOURCE_DIR}/tests/gui/declared_size_test.cpp
                              ${CMAKE_SOURCE_DIR}/src/imaging/declared_size.cpp)
target_include_directories(resample_tests PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(resample_tests PRIVATE tv_base GTest::gtest_main)
add_test(NAME Windows.resample COMMAND resample_tests --gtest_brief=1)
set_tests_properties(Windows.resample PROPERTIES LABELS unit TIMEOUT 600)
add_dependencies(unit_tests resample_tests)

# A book that records the arguments it was started with.
add_executable(record_args ${CMAKE_SOURCE_DIR}/tests/support/record_args.cpp)
target_link_options(record_args PRIVATE -municode)
# A book that tells whether Ctrl+C reaches it.
add_executable(report_ctrl_c ${CMAKE_SOURCE_DIR}/tests/support/report_ctrl_c.cpp)
# The shell's desktop for the whole run (scripts/windows/test.sh starts it).
add_executable(hold_desktop ${CMAKE_SOURCE_DIR}/tests/support/hold_desktop.cpp)

# The Windows platform layer against the system itself: the lock, process starts,
# the Run value, the tray icon.
file(GLOB WIN32_PLATFORM_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*.cpp)
add_executable(windows_platform_tests ${WIN32_PLATFORM_SRC})
target_include_directories(windows_platform_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(windows_platform_tests PRIVATE tv_platform GTest::gtest_main GTest::gmock)
target_compile_definitions(windows_platform_tests PRIVATE
  RECORD_ARGS_PATH="$<TARGET_FILE:record_args>"
  REPORT_CTRL_C_PATH="$<TARGET_FILE:report_ctrl_c>")
add_dependencies(windows_platform_tests record_args report_ctrl_c)
# Its tray and window tests may be what starts Wine's desktop process, so its output
# goes through a file, which that process may keep open instead of ctest's pipe.
add_test(NAME Windows.platform
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/output_through_a_file.sh
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:windows_platform_tests> --gtest_brief=1)
# Its tray tests' icon would dock in the smoke test's notification area, on the same
# display, and be counted there as the tool's: the two never run at once.
set_tests_properties(Windows.platform PROPERTIES LABELS unit TIMEOUT 600
  RESOURCE_LOCK notification_area)
add_dependencies(unit_tests windows_platform_tests record_args report_ctrl_c)

# 卷閣.exe from the dist folder, in a tool folder of its own.
add_test(NAME Windows.smoke
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/smoke.sh ${CMAKE_BINARY_DIR}/dist
          ${CMAKE_BINARY_DIR}/screenshots/main_window.png $<TARGET_FILE:record_args>
          ${TOMEVAULT_HOST_BUILD}/bench/make_picture)
set_tests_properties(Windows.smoke PROPERTIES LABELS e2e TIMEOUT 900
  RESOURCE_LOCK notification_area)
