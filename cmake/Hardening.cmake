# Debian's hardening, for the program and everything built beside it: the C
# library's fortified calls, the stack protector, format checks, relocations
# made read-only and bound at start (relro, bindnow), and a position-independent
# executable. The flags are the ones dpkg-buildflags gives with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all (its other features, and the -g -O2
# the build type already sets, left out), asked of it where dpkg-dev is
# installed; elsewhere the same set as Debian 12 gives it. Off in the sanitizer
# and fuzzing builds, which instrument the code instead. Fortification needs an
# optimized build, so a Debug build goes without it.
#
# Sets LUNAVEL_HARDENED when the flags are on.
option(LUNAVEL_HARDENING "Build with Debian's hardening flags" ON)

function(_lunavel_hardening_flags kind out)
    set(flags ${ARGN}) # the fallback
    find_program(LUNAVEL_DPKG_BUILDFLAGS dpkg-buildflags)
    mark_as_advanced(LUNAVEL_DPKG_BUILDFLAGS)
    if(LUNAVEL_DPKG_BUILDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
                    "DEB_${kind}_MAINT_STRIP=-g -O2" ${LUNAVEL_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status)
        if(status EQUAL 0)
            separate_arguments(flags UNIX_COMMAND "${answer}")
        endif()
    endif()
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

set(LUNAVEL_HARDENED OFF)
if(LUNAVEL_HARDENING AND NOT LUNAVEL_SANITIZE AND NOT LUNAVEL_FUZZ AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(LUNAVEL_HARDENED ON)
    _lunavel_hardening_flags(CPPFLAGS _lunavel_cpp -D_FORTIFY_SOURCE=2)
    _lunavel_hardening_flags(CXXFLAGS _lunavel_cxx -fstack-protector-strong -Wformat -Werror=format-security)
    _lunavel_hardening_flags(LDFLAGS _lunavel_ld -Wl,-z,relro -Wl,-z,now)
    string(JOIN " " _lunavel_all ${_lunavel_cpp} ${_lunavel_cxx} ${_lunavel_ld})
    message(STATUS "Hardening: ${_lunavel_all}")
    foreach(flag IN LISTS _lunavel_cpp)
        if(flag MATCHES "^-D_FORTIFY_SOURCE")
            add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
        else()
            add_compile_options(${flag})
        endif()
    endforeach()
    add_compile_options(${_lunavel_cxx})
    add_link_options(${_lunavel_ld})
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
endif()
