# Plugin object and network diagnostics dialog: host operations, dialog building, values, refresh,
# export; and the built library as the host loads it.
set(PLUGIN_TEST_DATA ${DIAG_TEST_DATA_DIR}/plugin)
set(PLUGIN_QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/plugin_qm)
set(PLUGIN_TS_FILES ${PLUGIN_TEST_DATA}/tst_plugin_de.ts ${PLUGIN_TEST_DATA}/tst_plugin_lower.ts)
set_source_files_properties(${PLUGIN_TS_FILES} PROPERTIES OUTPUT_LOCATION ${PLUGIN_QM_DIR})
qt_add_translation(PLUGIN_QM_FILES ${PLUGIN_TS_FILES})

# Home and settings folders of the suites, so file dialogs start and keep their state there.
set(PLUGIN_RUN_DIR ${CMAKE_CURRENT_BINARY_DIR}/plugin_run)
file(MAKE_DIRECTORY ${PLUGIN_RUN_DIR}/home/.config)

set(PLUGIN_TEST_ENV
    DIAG_PLUGIN_LIBRARY_PATH=${PLUGIN_TEST_DATA}/config-basic
    DIAG_DEVICE_PROFILE=${PLUGIN_TEST_DATA}/wcdma.json
    HOME=${PLUGIN_RUN_DIR}/home
    XDG_CONFIG_HOME=${PLUGIN_RUN_DIR}/home/.config)

foreach(suite tst_uiplugin tst_networkdialog tst_networkdialog_export tst_dialogreading tst_livedialog tst_radiotab)
    diag_add_test(${suite}
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${suite}.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/tst_uiplugin_session.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/common/PluginLifetime.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/common/MessageBoxCheck.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/tst_uiplugin_session.h
            ${PLUGIN_QM_FILES}
        LIBS diagplugin_objects core_testhooks sdk_testhooks Qt::Widgets
        ENV ${PLUGIN_TEST_ENV})
    target_include_directories(${suite} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${suite} PRIVATE DIAG_PLUGIN_TEST_QM="${PLUGIN_QM_DIR}/tst_plugin_de.qm"
        DIAG_PLUGIN_LOWER_QM="${PLUGIN_QM_DIR}/tst_plugin_lower.qm")
endforeach()

diag_add_test(tst_uiplugin_loader
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_uiplugin_loader.cpp
    LIBS Qt::Core
    ENV ${PLUGIN_TEST_ENV})
target_link_libraries(tst_uiplugin_loader PRIVATE host_api)
add_dependencies(tst_uiplugin_loader DiagnosisPlugin)

# Label lookup by object name through the index, against findChild on the same trees.
diag_add_test(tst_labelindex
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_labelindex.cpp
    LIBS diagplugin_objects Qt::Widgets)

# The run-time lookup of the device library's optional functions.
diag_add_test(tst_sdklookup
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_sdklookup.cpp
    LIBS diagplugin_objects)

# The signal history and its plot, on their own: window, bound, changes, exact values, direction, contrast.
diag_add_test(tst_signalhistory
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_signalhistory.cpp
    LIBS diagplugin_objects core_testhooks sdk Qt::Widgets)

# Text of the radio values and their cell tables.
diag_add_test(tst_radiotext
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_radiotext.cpp
    LIBS diagplugin_objects)

# The plugin's log lines: leading conversions filled in, the rest printf style, whatever the texts hold.
diag_add_test(tst_diagnosticslog
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_diagnosticslog.cpp
    LIBS diagplugin_objects)

# The tabbed dialog sized before its first layout as it would be once shown.
diag_add_test(tst_dialogfit
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_dialogfit.cpp
    LIBS diagplugin_objects Qt::Widgets)
