# The device library's AT backend: pure parsers and mappings, the channel over a pseudo-terminal against
# the modem simulator, the KORA_ functions in modem mode, and diagnostics-host exporting a simulated modem.
if(NOT TARGET diag_modemsim)
    include(${CMAKE_SOURCE_DIR}/sim/modem/modemsim.cmake)
endif()

diag_add_test(tst_atparse SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atparse.cpp LIBS sdk_at)
diag_add_test(tst_atchannel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atchannel.cpp LIBS sdk_at diag_modemsim)
# Short deadlines keep the timeout cases quick; the window is the shipped one.
diag_add_test(tst_atdevice SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atdevice.cpp
    LIBS sdk_testhooks diag_modemsim statusbar_plugin dialup_plugin netconnect_plugin ENV "DIAG_AT_TIMEOUT_MS=400" "DIAG_AT_READING_MS=0")
diag_add_test(tst_atexport SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atexport.cpp LIBS diag_modemsim)
add_dependencies(tst_atexport diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_atexport PROPERTIES TIMEOUT 300)
