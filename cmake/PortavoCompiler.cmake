# The language, the warnings, the linker and the compiler cache: the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Qt needs position-independent code, and a precompiled header fits only files that were compiled alike.
add_compile_options(-fPIC -pthread -ffunction-sections -fdata-sections)
add_compile_definitions(BOOST_ALL_NO_LIB BOOST_FILESYSTEM_DYN_LINK BOOST_SYSTEM_DYN_LINK)
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
# Designated initialisers leave members out on purpose.
add_compile_options(-Wno-missing-field-initializers)
add_compile_definitions(QT_NO_KEYWORDS _TURN_OFF_PLATFORM_STRING)
add_link_options(-fuse-ld=mold LINKER:--gc-sections LINKER:--as-needed)
# Debian 12's mold can start the read-only part after relocation a few bytes before the page of the data it covers;
# the loader then cannot protect it, and the program does not start. With each segment on pages of its own it cannot.
add_link_options(LINKER:-z,separate-loadable-segments)

# With paths relative to the checkout, every checkout on a machine shares one cache.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        "${CCACHE_PROGRAM}")
    # clang writes the time into a precompiled header, which then differs in every build folder, and so does every
    # file compiled with it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
endif()

if(CMAKE_EXPORT_COMPILE_COMMANDS AND CMAKE_BINARY_DIR STREQUAL "${PROJECT_SOURCE_DIR}/build/default")
    file(CREATE_LINK build/default/compile_commands.json "${PROJECT_SOURCE_DIR}/compile_commands.json" SYMBOLIC)
endif()
