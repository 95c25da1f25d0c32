# Tests of the device information service, linked straight against its sources and the stand-ins.
set(DIAG_LOGIC_SOURCES
    ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin/DiagnosticsUILogic.cpp
    ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin/DiagnosticsConfigParse.cpp
    ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin/DiagnosticsLog.cpp)

# Each test writes its own device profile and names it in DIAG_DEVICE_PROFILE.
diag_add_test(tst_uilogic
    SOURCES tst_uilogic.cpp ${DIAG_LOGIC_SOURCES}
    LIBS core sdk Qt5::Widgets
    ENV "DIAG_PLUGIN_LIBRARY_PATH=${DIAG_TEST_DATA_DIR}/logic")
target_include_directories(tst_uilogic PRIVATE ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin)

# No DIAG_DEVICE_PROFILE: the built-in default device answers.
diag_add_test(tst_uilogic_noconfig
    SOURCES tst_uilogic_noconfig.cpp ${DIAG_LOGIC_SOURCES}
    LIBS core sdk Qt5::Widgets
    ENV "DIAG_PLUGIN_LIBRARY_PATH=${DIAG_TEST_DATA_DIR}/logic/noconfig")
target_include_directories(tst_uilogic_noconfig PRIVATE ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin)
