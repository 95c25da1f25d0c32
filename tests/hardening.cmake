# Hardening suites: the dialogs' lifecycle under a storm of device events, and malformed
# configuration files. Both run on the example devices; the lifecycle suite on the shipped file.
foreach(suite tst_lifecycle tst_badconfig)
    diag_add_test(${suite}
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${suite}.cpp
        LIBS diagplugin_objects core sdk Qt5::Widgets
        ENV DIAG_PLUGIN_LIBRARY_PATH=${CMAKE_SOURCE_DIR}
            DIAG_DEVICE_PROFILE=${CMAKE_SOURCE_DIR}/examples/devices/lte.json)
    target_include_directories(${suite} PRIVATE ${CMAKE_SOURCE_DIR}/src/DiagnosisPlugin ${CMAKE_SOURCE_DIR}/host/sdk)
endforeach()
# Some 3000 dialogs: under a minute with the sanitizers on two cores, but slower machines need room.
set_tests_properties(tst_lifecycle PROPERTIES TIMEOUT 900)
