qv_add_test(runner_tests SOURCES RunnerFixture.h RunnerTest.cpp RunnerPartsTest.cpp
            LimitTransactionTest.cpp InterruptionTest.cpp RunLogTest.cpp TranslationStepTest.cpp
            LIBS qv_runner_core)

# Real Firebird: an embedded database, and a loopback server for the fault test.
if(TARGET qv_test_support AND TARGET qv_runner)
  qv_add_test(runner_firebird_tests SOURCES FirebirdRunnerTest.cpp
              LIBS qv_runner qv_test_support LABELS firebird)
endif()
