# Tests of the device information service, linked against the plugin's objects and the stand-ins.

# Each test writes its own device profile and names it in DIAG_DEVICE_PROFILE.
diag_add_test(tst_uilogic
    SOURCES tst_uilogic.cpp
    LIBS diagplugin_objects core sdk Qt::Widgets
    ENV "DIAG_PLUGIN_LIBRARY_PATH=${DIAG_TEST_DATA_DIR}/logic")

# No DIAG_DEVICE_PROFILE: the built-in default device answers.
diag_add_test(tst_uilogic_noconfig
    SOURCES tst_uilogic_noconfig.cpp
    LIBS diagplugin_objects core sdk Qt::Widgets
    ENV "DIAG_PLUGIN_LIBRARY_PATH=${DIAG_TEST_DATA_DIR}/logic/noconfig")
