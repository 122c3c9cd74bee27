# The script runner: the run, its log, execution of one statement, completion, the ledger.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

# Everything but the real clock, server date and translation, which a run is handed.
add_library(qv_runner_core STATIC
  Messages.h Messages.cpp
  LocalDates.h LocalDates.cpp
  RunLog.h RunLog.cpp
  Ledger.h Ledger.cpp
  RunEnvironment.h RunState.h
  Directives.h Directives.cpp
  Execution.h Execution.cpp
  Reconnect.h Reconnect.cpp
  LimitTransaction.h LimitTransaction.cpp
  Completion.h Completion.cpp
  ExecutaScript.h ExecutaScript.cpp)
target_link_libraries(qv_runner_core PUBLIC qv_syntax qv_state qv_dialect PRIVATE PkgConfig::SODIUM)

# The real clock, server date and translation; only once the pieces it wires exist.
if(TARGET qv_dialect AND TARGET qv_db AND EXISTS ${CMAKE_SOURCE_DIR}/src/db/DataServidor.h)
  add_library(qv_runner STATIC SystemEnvironment.cpp)
  target_link_libraries(qv_runner PUBLIC qv_runner_core qv_dialect qv_db)
endif()
