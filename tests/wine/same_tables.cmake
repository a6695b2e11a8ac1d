# cmake -DARGUMENTS=FILE -P same_tables.cmake: FILE sets EMULATOR, PROGRAM
# (a lunavel-dictc), SOURCES, SOURCE_DIR, OUTPUT and EXPECTED. Runs the
# compiler on the sources as the build does and fails unless it succeeds
# quietly and writes OUTPUT byte for byte equal to EXPECTED.
include(${ARGUMENTS})
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --out ${OUTPUT} ${SOURCES}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ended with ${status}:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}")
endif()
file(SIZE ${OUTPUT} size)
message(STATUS "${OUTPUT}: ${size} bytes, the same as ${EXPECTED}")
