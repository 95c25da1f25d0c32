# Tests of the DiagnosisConfig.xml reader, linked against the plugin's objects and the stand-ins.
diag_add_test(tst_configparse
    SOURCES tst_configparse.cpp
    LIBS diagplugin_objects core sdk Qt::Widgets
    ENV "DIAG_PLUGIN_LIBRARY_PATH=${DIAG_TEST_DATA_DIR}/parser"
        "DIAG_DEVICE_PROFILE=${DIAG_TEST_DATA_DIR}/parser/device.json")
