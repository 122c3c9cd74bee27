# Runs tools/scriptgen into WORK_DIR and compares its output with src/script/sql.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PYTHON} -B ${SOURCE_DIR}/tools/scriptgen/gen_script.py ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the script generator failed (${rc})")
endif()
foreach(name baseline.sql update.sql)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name} ${SOURCE_DIR}/src/script/sql/${name}
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "src/script/sql/${name} differs from what tools/scriptgen writes")
  endif()
endforeach()
