# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build-tween
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[test_engine_render]=] "/work/main/build-tween/bin/test_engine_render")
set_tests_properties([=[test_engine_render]=] PROPERTIES  LABELS "unit" TIMEOUT "900" WORKING_DIRECTORY "/work/main/build-tween" _BACKTRACE_TRIPLES "/work/main/CMakeLists.txt;84;add_test;/work/main/CMakeLists.txt;91;ramparts_test_dir;/work/main/CMakeLists.txt;0;")
add_test([=[test_engine_resources]=] "/work/main/build-tween/bin/test_engine_resources")
set_tests_properties([=[test_engine_resources]=] PROPERTIES  LABELS "unit" TIMEOUT "900" WORKING_DIRECTORY "/work/main/build-tween" _BACKTRACE_TRIPLES "/work/main/CMakeLists.txt;84;add_test;/work/main/CMakeLists.txt;91;ramparts_test_dir;/work/main/CMakeLists.txt;0;")
add_test([=[test_engine_scene]=] "/work/main/build-tween/bin/test_engine_scene")
set_tests_properties([=[test_engine_scene]=] PROPERTIES  LABELS "unit" TIMEOUT "900" WORKING_DIRECTORY "/work/main/build-tween" _BACKTRACE_TRIPLES "/work/main/CMakeLists.txt;84;add_test;/work/main/CMakeLists.txt;91;ramparts_test_dir;/work/main/CMakeLists.txt;0;")
add_test([=[test_engine_storage]=] "/work/main/build-tween/bin/test_engine_storage")
set_tests_properties([=[test_engine_storage]=] PROPERTIES  LABELS "unit" TIMEOUT "900" WORKING_DIRECTORY "/work/main/build-tween" _BACKTRACE_TRIPLES "/work/main/CMakeLists.txt;84;add_test;/work/main/CMakeLists.txt;91;ramparts_test_dir;/work/main/CMakeLists.txt;0;")
add_test([=[test_game_core]=] "/work/main/build-tween/bin/test_game_core")
set_tests_properties([=[test_game_core]=] PROPERTIES  LABELS "unit" TIMEOUT "900" WORKING_DIRECTORY "/work/main/build-tween" _BACKTRACE_TRIPLES "/work/main/CMakeLists.txt;84;add_test;/work/main/CMakeLists.txt;91;ramparts_test_dir;/work/main/CMakeLists.txt;0;")
add_test([=[test_game_localization]=] "/work/main/build-tween/bin/test_game_localization")
set_tests_properties([=[test_game_localization]=] PROPERTIES  LABELS "unit" TIMEOUT "900" WORKING_DIRECTORY "/work/main/build-tween" _BACKTRACE_TRIPLES "/work/main/CMakeLists.txt;84;add_test;/work/main/CMakeLists.txt;91;ramparts_test_dir;/work/main/CMakeLists.txt;0;")
add_test([=[test_game_state]=] "/work/main/build-tween/bin/test_game_state")
set_tests_properties([=[test_game_state]=] PROPERTIES  LABELS "unit" TIMEOUT "900" WORKING_DIRECTORY "/work/main/build-tween" _BACKTRACE_TRIPLES "/work/main/CMakeLists.txt;84;add_test;/work/main/CMakeLists.txt;91;ramparts_test_dir;/work/main/CMakeLists.txt;0;")
