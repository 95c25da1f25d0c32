# End-to-end runs of the staged diagnostics-host on the example device profiles: exports compared
# byte for byte with tests/data/e2e/*.txt, refused input, screenshots and the run without a display.
# Two translations that differ only in their language show that the layout follows the language.
set(E2E_TS_FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/e2e/direction_ar.ts ${CMAKE_CURRENT_SOURCE_DIR}/data/e2e/direction_en.ts)
set(E2E_QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/e2e_qm)
set_source_files_properties(${E2E_TS_FILES} PROPERTIES OUTPUT_LOCATION ${E2E_QM_DIR})
qt_add_translation(E2E_QM_FILES ${E2E_TS_FILES})

diag_add_test(tst_e2e SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_e2e.cpp ${E2E_QM_FILES} LIBS Qt::Widgets)
target_compile_definitions(tst_e2e PRIVATE E2E_QM_DIR="${E2E_QM_DIR}" DIAG_VERSION="${PROJECT_VERSION}")
# The suite runs what is staged: the host, the plugin beside its configuration and the translations.
add_dependencies(tst_e2e diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_e2e PROPERTIES TIMEOUT 600)

# The host on a device library with only the host's functions, beside the one with the library's own.
diag_add_test(tst_hostlibrary SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_hostlibrary.cpp LIBS Qt::Core)
target_compile_definitions(tst_hostlibrary PRIVATE DIAG_HOST_FUNCTIONS_LIB="${CMAKE_BINARY_DIR}/host-functions-lib")
add_dependencies(tst_hostlibrary diagnostics-host DiagnosisPlugin translations sdk_hostfunctions)
set_tests_properties(tst_hostlibrary PROPERTIES TIMEOUT 300)
