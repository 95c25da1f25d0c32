# Tests of the stand-in host core library and the host plugins its container serves.
set(CORE_TEST_TS ${DIAG_TEST_DATA_DIR}/core/tst_core.ts)
set_source_files_properties(${CORE_TEST_TS} PROPERTIES OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/core)
qt_add_translation(CORE_TEST_QM ${CORE_TEST_TS})
add_custom_target(core_test_translations DEPENDS ${CORE_TEST_QM})

foreach(suite tst_core_change tst_core_commonutils)
    diag_add_test(${suite} SOURCES ${suite}.cpp LIBS core_testhooks Qt::Widgets)
    target_compile_definitions(${suite} PRIVATE CORE_TEST_QM="${CORE_TEST_QM}")
    add_dependencies(${suite} core_test_translations translations)
endforeach()

diag_add_test(tst_core_extenddialog SOURCES tst_core_extenddialog.cpp LIBS core_testhooks Qt::Widgets)

diag_add_test(tst_hostplugins SOURCES tst_hostplugins.cpp LIBS core_testhooks Qt::Widgets)
