# CDMA diagnostics dialog: row choice, values, relabelling, refresh, lifetime and export.
# Two small translations (card rows with and without "SIM/USIM") are compiled for the suite.
set(CDMA_TS_FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/cdma/cdma_sim.ts ${CMAKE_CURRENT_SOURCE_DIR}/data/cdma/cdma_plain.ts)
set(CDMA_QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/cdma_qm)
set_source_files_properties(${CDMA_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CDMA_QM_DIR})
qt_add_translation(CDMA_QM_FILES ${CDMA_TS_FILES})

# The suite writes its device profile and home folder here, so it can change the device mid-test.
set(CDMA_RUN_DIR ${CMAKE_CURRENT_BINARY_DIR}/cdma_run)

diag_add_test(tst_cdmaui
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_cdmaui.cpp ${CDMA_QM_FILES}
        ${CMAKE_CURRENT_SOURCE_DIR}/common/MessageBoxCheck.cpp
    LIBS diagplugin_objects core_testhooks sdk Qt::Widgets
    ENV DIAG_PLUGIN_LIBRARY_PATH=${DIAG_TEST_DATA_DIR}/cdma
        DIAG_DEVICE_PROFILE=${CDMA_RUN_DIR}/device.json
        HOME=${CDMA_RUN_DIR}/home
        XDG_CONFIG_HOME=${CDMA_RUN_DIR}/home/.config)
target_compile_definitions(tst_cdmaui PRIVATE CDMA_QM_DIR="${CDMA_QM_DIR}")
