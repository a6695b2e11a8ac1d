# The program's desktop identity, in one place for the Windows version record,
# the icon resources, the Linux desktop entry, the AppStream metainfo and the
# Debian package. Included by app/CMakeLists.txt (for the resources it adds to
# the executable) and by packaging/CMakeLists.txt; it only sets variables and
# defines functions, so including it twice is harmless.
#
# Names, version and web address come from cmake/Product.cmake, as for
# lunavel/product.h.

if(NOT DEFINED LUNAVEL_WEB_ADDRESS OR LUNAVEL_WEB_ADDRESS STREQUAL "")
    message(FATAL_ERROR "LunavelDesktop.cmake needs LUNAVEL_WEB_ADDRESS: include cmake/Product.cmake first")
endif()

string(REGEX REPLACE "^[A-Za-z]+://([^/:]+).*$" "\\1" LUNAVEL_WEB_HOST "${LUNAVEL_WEB_ADDRESS}")
string(REGEX REPLACE "/+$" "" LUNAVEL_WEB_BASE "${LUNAVEL_WEB_ADDRESS}")
set(LUNAVEL_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")

# _lunavel_rc_wide_string(<out> <text>): <text> (UTF-8) as the inside of an
# L"..." string of a resource script: printable ASCII as it is, everything else
# (and quotes, backslashes, and hex digits right after an escape, which the
# escape would swallow) as \xHHHH UTF-16 code units.
function(_lunavel_rc_wide_string out text)
    string(HEX "${text}" hex)
    string(LENGTH "${hex}" hex_length)
    set(result "")
    set(after_escape FALSE)
    set(i 0)
    while(i LESS hex_length)
        string(SUBSTRING "${hex}" ${i} 2 byte)
        math(EXPR i "${i} + 2")
        math(EXPR code "0x${byte}")
        if(code LESS 0x80)
            set(extra 0)
        elseif(code GREATER_EQUAL 0xF0 AND code LESS 0xF8)
            math(EXPR code "${code} & 0x07")
            set(extra 3)
        elseif(code GREATER_EQUAL 0xE0)
            math(EXPR code "${code} & 0x0F")
            set(extra 2)
        elseif(code GREATER_EQUAL 0xC0)
            math(EXPR code "${code} & 0x1F")
            set(extra 1)
        else()
            message(FATAL_ERROR "Not UTF-8: \"${text}\"")
        endif()
        while(extra GREATER 0)
            if(NOT i LESS hex_length)
                message(FATAL_ERROR "Not UTF-8: \"${text}\"")
            endif()
            string(SUBSTRING "${hex}" ${i} 2 byte)
            math(EXPR i "${i} + 2")
            math(EXPR code "(${code} << 6) | (0x${byte} & 0x3F)")
            math(EXPR extra "${extra} - 1")
        endwhile()

        set(units ${code})
        if(code GREATER 0xFFFF)
            math(EXPR high "0xD800 + ((${code} - 0x10000) >> 10)")
            math(EXPR low "0xDC00 + ((${code} - 0x10000) & 0x3FF)")
            set(units ${high} ${low})
        endif()
        foreach(unit IN LISTS units)
            set(plain FALSE)
            if(unit GREATER_EQUAL 0x20 AND unit LESS 0x7F AND NOT unit EQUAL 0x22 AND NOT unit EQUAL 0x5C)
                string(ASCII ${unit} char)
                set(plain TRUE)
                if(after_escape AND char MATCHES "^[0-9A-Fa-f]$")
                    set(plain FALSE)
                endif()
            endif()
            if(plain)
                string(APPEND result "${char}")
                set(after_escape FALSE)
            else()
                math(EXPR digits "${unit}" OUTPUT_FORMAT HEXADECIMAL)
                string(SUBSTRING "${digits}" 2 -1 digits)
                string(PREPEND digits "000")
                string(LENGTH "${digits}" n)
                math(EXPR n "${n} - 4")
                string(SUBSTRING "${digits}" ${n} 4 digits)
                string(TOUPPER "${digits}" digits)
                string(APPEND result "\\x${digits}")
                set(after_escape TRUE)
            endif()
        endforeach()
    endwhile()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# lunavel_configure_version_record(<out>): writes the program's resource
# script (version record and icon) with lunavel.ico beside it into the build
# tree, on any platform, and sets <out> to its path.
function(lunavel_configure_version_record out)
    set(dir "${CMAKE_BINARY_DIR}/packaging/windows")
    set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
    list(TRANSFORM version_parts REPLACE "^$" "0")
    list(LENGTH version_parts count)
    while(count LESS 4)
        list(APPEND version_parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN version_parts "," LUNAVEL_RC_VERSION_COMMAS)
    list(JOIN version_parts "." version)
    _lunavel_rc_wide_string(LUNAVEL_RC_VERSION "${version}")
    _lunavel_rc_wide_string(LUNAVEL_RC_COMPANY_NAME "${LUNAVEL_WEB_ADDRESS}")
    _lunavel_rc_wide_string(LUNAVEL_RC_INTERNAL_NAME "${LUNAVEL_INTERNAL_NAME}")
    _lunavel_rc_wide_string(LUNAVEL_RC_PRODUCT_NAME "${LUNAVEL_PRODUCT_NAME}")
    _lunavel_rc_wide_string(LUNAVEL_RC_COMMENTS "${LUNAVEL_COMMENT}")
    configure_file("${LUNAVEL_PACKAGING_DIR}/windows/lunavel.rc.in" "${dir}/lunavel.rc" @ONLY)
    configure_file("${LUNAVEL_PACKAGING_DIR}/icons/lunavel.ico" "${dir}/lunavel.ico" COPYONLY)
    set(${out} "${dir}/lunavel.rc" PARENT_SCOPE)
endfunction()

# lunavel_add_desktop_resources(<target>): gives the program its icon as Qt
# resources (:/icons/lunavel-16.png ... lunavel-256.png, :/icons/lunavel.svg),
# its desktop id as the LUNAVEL_APP_ID macro, and on Windows the version record
# and the icon of the .exe.
function(lunavel_add_desktop_resources target)
    qt_add_resources(icon_sources "${LUNAVEL_PACKAGING_DIR}/icons/lunavel.qrc")
    target_sources(${target} PRIVATE ${icon_sources})
    target_compile_definitions(${target} PRIVATE LUNAVEL_APP_ID="${LUNAVEL_APP_ID}")
    if(WIN32)
        lunavel_configure_version_record(resource_script)
        get_filename_component(resource_dir "${resource_script}" DIRECTORY)
        target_sources(${target} PRIVATE "${resource_script}")
        set_source_files_properties("${resource_script}" PROPERTIES INCLUDE_DIRECTORIES "${resource_dir}")
    endif()
endfunction()
