# The machine-readable report: its rules on their own (numbers, reasons, the identifier hash), and as
# diagnostics-host writes it, checked against the schema in docs/ with python3-jsonschema.
diag_add_test(tst_report SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_report.cpp LIBS diagplugin_objects core_testhooks sdk_testhooks)
diag_add_test(tst_reportexport SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_reportexport.cpp LIBS Qt::Widgets)
add_dependencies(tst_reportexport diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_reportexport PROPERTIES TIMEOUT 600)
