# The device library's ModemManager backend: the pure value conversions, and the KORA_ functions and
# diagnostics-host against the real ModemManager daemon driving the modem simulator (skipped only where
# the daemon is not installed; CI installs it).
if(NOT TARGET diag_modemsim)
    include(${CMAKE_SOURCE_DIR}/sim/modem/modemsim.cmake)
endif()

diag_add_test(tst_mmmapping SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mmmapping.cpp LIBS sdk_mm)

add_library(diag_mmtestbed STATIC ${CMAKE_CURRENT_LIST_DIR}/common/MmTestBed.cpp ${CMAKE_CURRENT_LIST_DIR}/common/MmTestBed.h)
target_include_directories(diag_mmtestbed PUBLIC ${CMAKE_CURRENT_LIST_DIR}/common)
target_link_libraries(diag_mmtestbed PUBLIC diag_modemsim Qt::Core)

# One daemon per suite; starting it, enabling the modem and its first polls take some 10 s.
diag_add_test(tst_mmdevice SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mmdevice.cpp LIBS sdk diag_mmtestbed)
set_tests_properties(tst_mmdevice PROPERTIES TIMEOUT 240)
diag_add_test(tst_mmexport SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mmexport.cpp LIBS diag_mmtestbed)
add_dependencies(tst_mmexport diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_mmexport PROPERTIES TIMEOUT 240)
# The system bus with polkitd deciding, the host run as root and as an account without a session.
diag_add_test(tst_mmdesktop SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mmdesktop.cpp LIBS diag_mmtestbed)
add_dependencies(tst_mmdesktop diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_mmdesktop PROPERTIES TIMEOUT 240)
# A hostile ModemManager (python3-dbusmock) on a private bus: the library's bounds and text cleaning.
diag_add_test(tst_mmhostile SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mmhostile.cpp LIBS sdk diag_mmtestbed Qt::DBus)
add_dependencies(tst_mmhostile diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_mmhostile PROPERTIES TIMEOUT 240)

# What only QMI and MBIM modems make the daemon give (5G NR, cells): a python3-dbusmock stand-in.
diag_add_test(tst_mmradio SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mmradio.cpp LIBS sdk diag_mmtestbed Qt::DBus)
add_dependencies(tst_mmradio diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_mmradio PROPERTIES TIMEOUT 240)
# Where the APN and the signal rows come from, through a ModemManager played by python3-dbusmock.
diag_add_test(tst_mmsources SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mmsources.cpp LIBS diag_mmtestbed Qt::DBus)
add_dependencies(tst_mmsources diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_mmsources PROPERTIES TIMEOUT 240)
