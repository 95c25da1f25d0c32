# Tests of the DiagnosisConfig.xml reader, linked straight against its sources and the stand-ins.
diag_add_test(tst_configparse
    SOURCES tst_configparse.cpp
        ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin/DiagnosticsConfigParse.cpp
        ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin/DiagnosticsLog.cpp
    LIBS core sdk Qt5::Widgets
    ENV "DIAG_PLUGIN_LIBRARY_PATH=${DIAG_TEST_DATA_DIR}/parser"
        "DIAG_DEVICE_PROFILE=${DIAG_TEST_DATA_DIR}/parser/device.json")
target_include_directories(tst_configparse PRIVATE ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin)
