# The device library's AT backend: pure parsers and mappings, the channel over a pseudo-terminal against
# the modem simulator, the KORA_ functions in modem mode, the longest wait under faults, and diagnostics-host
# exporting a simulated modem.
if(NOT TARGET diag_modemsim)
    include(${CMAKE_SOURCE_DIR}/sim/modem/modemsim.cmake)
endif()

diag_add_test(tst_atparse SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atparse.cpp LIBS sdk_at)
diag_add_test(tst_atchannel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atchannel.cpp LIBS sdk_at diag_modemsim)
# Short deadlines keep the timeout cases quick; the window is the shipped one.
diag_add_test(tst_atdevice SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atdevice.cpp
    LIBS sdk_testhooks diag_modemsim statusbar_plugin dialup_plugin netconnect_plugin ENV "DIAG_AT_TIMEOUT_MS=400" "DIAG_AT_READING_MS=0")
# The longest wait of a call while the modem misbehaves, with the shipped deadlines and reading.
diag_add_test(tst_atfaults SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atfaults.cpp LIBS diag_modemdrill)
diag_add_test(tst_atexport SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_atexport.cpp LIBS diag_modemsim)
add_dependencies(tst_atexport diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_atexport PROPERTIES TIMEOUT 300)
