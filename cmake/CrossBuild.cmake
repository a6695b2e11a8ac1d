# What a cross build needs from the build machine.
#
# The dictionary tables are compiled by a lunavel-dictc that runs here:
# LUNAVEL_HOST_DICTC names one (the native build's, say), or one is built
# from the same sources as an external project configured for this machine.
# LUNAVEL_DICTC_COMMAND and LUNAVEL_DICTC_DEPENDS tell
# lunavel_dictionary_tables() what to run.
#
# The Windows programs themselves run under Wine, where it is installed: it
# becomes the emulator that CTest puts before each of them, with a prefix
# of the build's own (never the home folder's), no debug output and no menu
# entries or file associations written into the home folder. Tests that run
# under it require the fixture LUNAVEL_WINE_FIXTURE (tests/wine/).
set(LUNAVEL_HOST_DICTC "" CACHE FILEPATH "A lunavel-dictc that runs on the build machine (cross builds)")
if(LUNAVEL_HOST_DICTC)
    set(LUNAVEL_DICTC_COMMAND ${LUNAVEL_HOST_DICTC})
    set(LUNAVEL_DICTC_DEPENDS ${LUNAVEL_HOST_DICTC})
else()
    include(ExternalProject)
    set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
    ExternalProject_Add(host_dictc
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${host_tools}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DLUNAVEL_BUILD_GUI=OFF -DLUNAVEL_BUILD_BENCHMARKS=OFF
                   -DBUILD_TESTING=OFF
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_tools} --target lunavel-dictc
        BUILD_BYPRODUCTS ${host_tools}/tools/dictc/lunavel-dictc
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
    )
    set(LUNAVEL_DICTC_COMMAND ${host_tools}/tools/dictc/lunavel-dictc)
    set(LUNAVEL_DICTC_DEPENDS host_dictc ${LUNAVEL_DICTC_COMMAND})
endif()

if(WIN32)
    find_program(LUNAVEL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
    find_program(LUNAVEL_WINESERVER NAMES wineserver PATHS /usr/lib/wine)
    if(LUNAVEL_WINE AND LUNAVEL_WINESERVER)
        set(LUNAVEL_WINE_ENVIRONMENT ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
            WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${LUNAVEL_WINE_ENVIRONMENT} ${LUNAVEL_WINE})
        set(LUNAVEL_WINE_FIXTURE wine)
    else()
        message(STATUS "No Wine (packages wine64 and wine): the Windows programs are built, not tested")
    endif()
endif()
