# How a folder declares its target. A target owns every .h and .cpp file in its folder and in those sub-folders that
# have no CMakeLists.txt of their own.

include(GoogleTest)

# The application bundle that the build lays out, and the folder of the programs that do not ship.
set(PORTAVO_BUNDLE_DIR "${PROJECT_BINARY_DIR}/Portavo.app")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

# Adds every folder below the given ones that has a CMakeLists.txt.
function(portavo_add_folders)
    foreach(top IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${top}/CMakeLists.txt")
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory("${folder}")
        endforeach()
    endforeach()
endfunction()

# portavo_add_library(<name> [QT] [PUBLIC <target>...] [PRIVATE <target>...])
# A static library that others link as portavo::<name>. QT links Qt Core and runs moc.
function(portavo_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "PUBLIC;PRIVATE")
    add_library(${name} STATIC)
    add_library(portavo::${name} ALIAS ${name})
    _portavo_set_up_target(${name} ${arg_QT} "")
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# portavo_add_program(<name> [QT] [PRIVATE <target>...])
function(portavo_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "PRIVATE")
    add_executable(${name})
    _portavo_set_up_target(${name} ${arg_QT} "")
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE})
endfunction()

# portavo_add_test(<name> [QT] [OWN_NETWORK] [PRIVATE <target>...] [PROGRAMS <target>...])
# A GoogleTest program whose cases each run in a process of their own, under the CTest label <name>.
#   QT           the cases run inside an offscreen QGuiApplication
#   OWN_NETWORK  the cases may bind fixed ports
#   PROGRAMS     programs that the cases start; the macro PROGRAM_<TARGET> holds the path of each
function(portavo_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT;OWN_NETWORK" "" "PRIVATE;PROGRAMS")
    add_executable(${name})
    _portavo_set_up_target(${name} ${arg_QT} _test)
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE} portavo::test_support
                                          $<IF:$<BOOL:${arg_QT}>,portavo::test_main_qt,portavo::test_main>)
    portavo_use_programs(${name} ${arg_PROGRAMS})
    if(arg_OWN_NETWORK)
        # The one property that gtest_discover_tests puts in front of a test's command line.
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
                                                 "${PROJECT_SOURCE_DIR}/scripts/lib/with-own-network")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS ${name} TIMEOUT 120)
endfunction()

# portavo_use_programs(<target> <program>...)
# Builds the programs before the target, whose sources find the path of each in the macro PROGRAM_<PROGRAM>.
function(portavo_use_programs name)
    foreach(program IN LISTS ARGN)
        string(TOUPPER "PROGRAM_${program}" macro)
        target_compile_definitions(${name} PRIVATE "${macro}=\"$<TARGET_FILE:${program}>\"")
        add_dependencies(${name} ${program})
    endforeach()
endfunction()

# portavo_add_messages(<name> [IMPORT_ROOT <folder>])
# A library of the Protocol Buffers messages below this folder. Imports and the generated headers are named from
# IMPORT_ROOT, by default sources/.
function(portavo_add_messages name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "IMPORT_ROOT" "")
    if(NOT arg_IMPORT_ROOT)
        set(arg_IMPORT_ROOT "${PROJECT_SOURCE_DIR}/sources")
    endif()
    cmake_path(ABSOLUTE_PATH arg_IMPORT_ROOT NORMALIZE)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/generated")
    file(MAKE_DIRECTORY "${output}")

    file(GLOB_RECURSE schemas CONFIGURE_DEPENDS *.proto)
    foreach(schema IN LISTS schemas)
        cmake_path(RELATIVE_PATH schema BASE_DIRECTORY "${arg_IMPORT_ROOT}" OUTPUT_VARIABLE stem)
        cmake_path(REMOVE_EXTENSION stem LAST_ONLY)
        list(APPEND generated "${output}/${stem}.pb.h" "${output}/${stem}.pb.cc")
    endforeach()
    add_custom_command(
        OUTPUT ${generated}
        COMMAND protobuf::protoc "--proto_path=${arg_IMPORT_ROOT}" "--cpp_out=${output}" ${schemas}
        DEPENDS ${schemas}
        COMMENT "Generating the messages of ${name}"
        VERBATIM)

    add_library(${name} STATIC ${generated})
    add_library(portavo::${name} ALIAS ${name})
    target_include_directories(${name} SYSTEM PUBLIC "${output}")
    target_link_libraries(${name} PUBLIC protobuf::libprotobuf)
    target_compile_options(${name} PRIVATE -w)
endfunction()

function(_portavo_own_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *.h *.cpp)
    file(GLOB_RECURSE lists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        list(FILTER sources EXCLUDE REGEX "^${folder}/")
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Under Ninja, AUTOMOC runs again when a file that it knows changes, but not when the glob finds a new one.
function(_portavo_rerun_moc_for_new_files name sources)
    if(NOT sources STREQUAL "${PORTAVO_MOC_SOURCES_${name}}")
        set(PORTAVO_MOC_SOURCES_${name} "${sources}" CACHE INTERNAL "")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp")
    endif()
endfunction()

function(_portavo_set_up_target name qt precompiled)
    _portavo_own_sources(sources)
    target_sources(${name} PRIVATE ${sources})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
    target_link_libraries(${name} PRIVATE Threads::Threads)

    # What ships cannot even name a header of the stand-ins or the tests.
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/sources")
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE folder)
    if(NOT folder MATCHES "^sources/")
        target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
    endif()

    if(qt)
        target_link_libraries(${name} PUBLIC Qt5::Core)
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
        _portavo_rerun_moc_for_new_files(${name} "${sources}")
        string(PREPEND precompiled _qt)
    endif()
    target_precompile_headers(${name} REUSE_FROM precompiled${precompiled})
endfunction()

# Four precompiled headers serve all targets: with and without Qt, with and without GoogleTest.
function(_portavo_add_precompiled name)
    set(source "${PROJECT_BINARY_DIR}/precompiled.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "")
    add_library(${name} OBJECT "${source}")
    target_precompile_headers(${name} PRIVATE
        <algorithm> <array> <atomic> <chrono> <condition_variable> <filesystem> <fstream> <functional> <future> <map>
        <memory> <mutex> <optional> <set> <shared_mutex> <sstream> <string> <thread> <unordered_map> <unordered_set>
        <utility> <variant> <vector> <boost/filesystem/operations.hpp> ${ARGN})
    if(name MATCHES "_qt")
        target_link_libraries(${name} PRIVATE Qt5::Core)
    endif()
    if(name MATCHES "_test")
        target_link_libraries(${name} PRIVATE GTest::gmock)
    endif()
endfunction()

block()
    set(qt <QCoreApplication> <QDateTime> <QDebug> <QDir> <QLoggingCategory> <QThread> <QTimer> <QUrl> <QVariant>)
    _portavo_add_precompiled(precompiled)
    _portavo_add_precompiled(precompiled_qt ${qt})
    _portavo_add_precompiled(precompiled_test <gmock/gmock.h>)
    _portavo_add_precompiled(precompiled_qt_test ${qt} <gmock/gmock.h>)
endblock()
