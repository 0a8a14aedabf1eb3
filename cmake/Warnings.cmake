# Compiler flags in one place: warnings high and fatal on every compiler.
function(portals_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /WX /permissive- /utf-8)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                                 -Wnon-virtual-dtor -Wcast-align -Werror)
        # GCC 12 at -O3 reports a false -Wrestrict inside std::string when a literal is
        # prepended to a temporary string ("p" + std::to_string(i)): its own inlined insert
        # looks like an overlapping memcpy. A known fault of GCC 12 alone: only it is told to stop.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
           AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(${target} PRIVATE -Wno-restrict)
        endif()
    endif()
endfunction()
