# Hardening suites: the dialogs' lifecycle under a storm of device events, and malformed
# configuration files. Both run on the example devices; the lifecycle suite on the shipped file.
foreach(suite tst_lifecycle tst_badconfig)
    diag_add_test(${suite}
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${suite}.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/tst_uiplugin_session.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/common/PluginLifetime.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tst_uiplugin_session.h
        LIBS diagplugin_objects core_testhooks sdk_testhooks Qt::Widgets
        ENV DIAG_PLUGIN_LIBRARY_PATH=${CMAKE_SOURCE_DIR}
            DIAG_DEVICE_PROFILE=${CMAKE_SOURCE_DIR}/examples/devices/lte.json)
    target_include_directories(${suite} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    # The shared plugin fixture (singleton release) names the plugin suites' translation file.
    target_compile_definitions(${suite} PRIVATE DIAG_PLUGIN_TEST_QM="${PLUGIN_QM_DIR}/tst_plugin_de.qm")
endforeach()
# Some 3000 dialogs: under a minute with the sanitizers on two cores, but slower machines need room.
set_tests_properties(tst_lifecycle PROPERTIES TIMEOUT 900)
