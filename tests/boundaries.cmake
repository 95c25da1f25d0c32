# What the build keeps apart: a plugin source sees include/host and nothing of the stand-ins, a host
# stand-in sees of the device library only include/host and the hook targets, and the libraries export
# only their published entry points.

# One probe per header, compiled as a plugin source is (the plugin objects' usage requirements), built
# only by its test. The host header is the control: if it fails, the probe itself is broken.
set(DIAG_PROBE_HEADERS host/kora_sdk.h HostCore.h SimDevice.h DeviceEvents.h DeviceBackend.h DeviceProfile.h
    AtModem.h MmModem.h StatusBarPlugin.h HostAnswers.h)
foreach(header ${DIAG_PROBE_HEADERS})
    string(MAKE_C_IDENTIFIER ${header} name)
    set(probe boundary_probe_${name})
    add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/boundaries/PluginIncludeProbe.cpp)
    target_link_libraries(${probe} PRIVATE diagplugin_objects)
    target_compile_definitions(${probe} PRIVATE DIAG_PROBE_HEADER="${header}")
    set_target_properties(${probe} PROPERTIES AUTOMOC OFF)
    add_test(NAME tst_boundary_include_${name}
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${probe})
    # Builds in one tree take turns.
    set_tests_properties(tst_boundary_include_${name} PROPERTIES RESOURCE_LOCK diag_build_tree)
    if(header MATCHES "^host/")
        set_tests_properties(tst_boundary_include_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "error")
    else()
        # It must fail for the one reason that the header is not on the plugin's include path.
        string(REPLACE "." "\\." pattern ${header})
        set_tests_properties(tst_boundary_include_${name} PROPERTIES
            PASS_REGULAR_EXPRESSION "${pattern}: No such file|'${pattern}' file not found")
    endif()
endforeach()

# The host's stand-ins (core, its plugins, diagnostics-host, the metrics endpoint) compiled with their own
# include path: the device library's hook headers are there, its backends' headers are not. The hook
# header of each (or, with no hook, a header of its own) is the control.
set(DIAG_HOST_PROBES "core:DeviceProfile.h" "statusbar_plugin:HostAnswers.h" "dialup_plugin:HostAnswers.h"
    "netconnect_plugin:HostAnswers.h" "diagnostics-host:SimDevice.h" "host_metrics:MetricsPage.h")
# A stand-in added later is probed too: every target of host/ that compiles sources needs its entry.
foreach(folder app core plugins translations)
    get_property(folder_targets DIRECTORY ${CMAKE_SOURCE_DIR}/host/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(host_target ${folder_targets})
        get_target_property(type ${host_target} TYPE)
        if(NOT type MATCHES "^(UTILITY|INTERFACE_LIBRARY)$" AND NOT "${DIAG_HOST_PROBES}" MATCHES "(^|;)${host_target}:")
            message(FATAL_ERROR "tests/boundaries.cmake: host target ${host_target} has no include probe")
        endif()
    endforeach()
endforeach()
set(DIAG_DEVICE_PRIVATE_HEADERS DeviceBackend.h DeviceEvents.h ProfileBackend.h AtModem.h AtChannel.h MmModem.h)
foreach(entry ${DIAG_HOST_PROBES})
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 host_target)
    list(GET entry 1 hook_header)
    foreach(header ${hook_header} ${DIAG_DEVICE_PRIVATE_HEADERS})
        string(MAKE_C_IDENTIFIER "${host_target}_${header}" name)
        set(probe boundary_probe_host_${name})
        add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/boundaries/PluginIncludeProbe.cpp)
        target_link_libraries(${probe} PRIVATE Qt::Core)
        target_include_directories(${probe} PRIVATE $<TARGET_PROPERTY:${host_target},INCLUDE_DIRECTORIES>)
        target_compile_definitions(${probe} PRIVATE DIAG_PROBE_HEADER="${header}")
        set_target_properties(${probe} PROPERTIES AUTOMOC OFF)
        add_test(NAME tst_boundary_host_include_${name}
            COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${probe})
        set_tests_properties(tst_boundary_host_include_${name} PROPERTIES RESOURCE_LOCK diag_build_tree)
        if(header STREQUAL hook_header)
            set_tests_properties(tst_boundary_host_include_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "error")
        else()
            string(REPLACE "." "\\." pattern ${header})
            set_tests_properties(tst_boundary_host_include_${name} PROPERTIES
                PASS_REGULAR_EXPRESSION "${pattern}: No such file|'${pattern}' file not found")
        endif()
    endforeach()
endforeach()

# No source of the plugin or the host reaches a header by a path of its own ("../device/at/AtModem.h"),
# around the include paths above.
add_test(NAME tst_boundary_include_paths
    COMMAND ${CMAKE_COMMAND} -DTOP=${CMAKE_SOURCE_DIR} "-DFOLDERS=src;host;include;plugins"
        -P ${CMAKE_CURRENT_SOURCE_DIR}/boundaries/CheckIncludePaths.cmake)

# The device library speaks through its logging categories, which the host shows or keeps quiet: it
# imports no function that writes to standard error (or standard output) by itself.
set(DIAG_STDIO_IMPORTS "stderr|stdout|_IO_2_1_stderr_|_IO_2_1_stdout_|(__)?v?f?printf(_chk)?|v?dprintf|__dprintf_chk"
    "fputs|fputs_unlocked|puts|fwrite|fwrite_unlocked|fputc|putc|putchar|perror|psignal|err|errx|warn|warnx|error"
    "_ZSt4cerr|_ZSt4clog|_ZSt4cout|_ZSt5wcerr|_ZSt5wclog|_ZSt5wcout")
list(JOIN DIAG_STDIO_IMPORTS "|" DIAG_STDIO_IMPORTS)
foreach(library sdk diag_profile_lib)
    add_test(NAME tst_boundary_no_stderr_${library}
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${library}>
            "-DFORBIDDEN=^(${DIAG_STDIO_IMPORTS})$" -P ${CMAKE_CURRENT_SOURCE_DIR}/boundaries/CheckNoImports.cmake)
endforeach()

# The dynamic symbols each library defines, against the functions its published headers declare.
set(DIAG_EXPORT_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/boundaries/CheckExports.cmake)
# Qt 5's loader (and a Qt 4 host) looks up three entry points; Qt 6's two, the metadata in its second form.
if(DIAG_QT_MAJOR STREQUAL "5")
    set(DIAG_PLUGIN_EXPORTS qt_plugin_instance qt_plugin_query_metadata qt_plugin_query_verification_data)
else()
    set(DIAG_PLUGIN_EXPORTS qt_plugin_instance qt_plugin_query_metadata_v2)
endif()
list(JOIN DIAG_PLUGIN_EXPORTS "|" DIAG_PLUGIN_EXPORTS_PATTERN)
add_test(NAME tst_boundary_exports_plugin
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:DiagnosisPlugin>
        "-DALLOWED=^(${DIAG_PLUGIN_EXPORTS_PATTERN})$" "-DREQUIRED=${DIAG_PLUGIN_EXPORTS}"
        -P ${DIAG_EXPORT_CHECK})
add_test(NAME tst_boundary_exports_sdk
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:sdk>
        "-DALLOWED=^(KORA_|SimDevice_|HostAnswers_)"
        "-DDECLARED=${DIAG_HOST_INCLUDE_DIR}/host/kora_sdk.h;${CMAKE_SOURCE_DIR}/device/SimDevice.h;${CMAKE_SOURCE_DIR}/device/HostAnswers.h"
        -P ${DIAG_EXPORT_CHECK})

# The device library functions the plugin links, against the host library's own: the plugin must load
# against a library that has no more than those.
add_test(NAME tst_boundary_imports_plugin
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:DiagnosisPlugin> -DPREFIX=KORA_
        -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/boundaries/host-library-functions.txt
        -P ${CMAKE_CURRENT_SOURCE_DIR}/boundaries/CheckImports.cmake)
# And the library the end-to-end tests use as the host's own has those functions and none of ours.
add_test(NAME tst_boundary_exports_hostfunctions
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:sdk_hostfunctions> -DPREFIX=KORA_ -DSIDE=defined
        -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/boundaries/host-library-functions.txt
        -P ${CMAKE_CURRENT_SOURCE_DIR}/boundaries/CheckImports.cmake)
