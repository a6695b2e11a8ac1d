# cmake -DACTION=start|stop -DWINE=PATH -DWINESERVER=PATH -P wine_session.cmake,
# with WINEPREFIX (and the rest of Wine's environment) set.
#   start: starts a Wine server that stays up between the programs (without
#          it each program would start and end one, a second and more each)
#          and makes the prefix, so no first-run message lands in a test's
#          output;
#   stop:  ends that server and any Windows process left under it, and waits
#          until it is gone.
if(ACTION STREQUAL "start")
    # The server and the services the first program starts stay up: they
    # write to a file, as a pipe they held would keep this test from ending.
    set(log $ENV{WINEPREFIX}/session.log)
    file(MAKE_DIRECTORY $ENV{WINEPREFIX}) # the server works in it
    # Left behind by a run cut short, it still ends after a minute unused.
    execute_process(COMMAND ${WINESERVER} -p60 RESULT_VARIABLE status OUTPUT_FILE ${log} ERROR_FILE ${log})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${WINESERVER} -p60 ended with ${status}")
    endif()
    execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE status INPUT_FILE ${log} OUTPUT_FILE ${log}
                    ERROR_FILE ${log})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "wineboot --init ended with ${status} (${log})")
    endif()
elseif(ACTION STREQUAL "stop")
    execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${WINESERVER} -w RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${WINESERVER} -w ended with ${status}")
    endif()
else()
    message(FATAL_ERROR "ACTION is start or stop")
endif()
