qv_add_test(runner_tests SOURCES RunnerFixture.h RunnerTest.cpp RunnerPartsTest.cpp LIBS qv_runner_core)
