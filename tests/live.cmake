# The longest GUI wait of a live dialog on each backend of the device library. The library picks its
# backend once per process: one executable, one CTest entry per backend, each naming its own case.
set(LIVE_TEST_DATA ${DIAG_TEST_DATA_DIR}/plugin)
add_executable(tst_livewait ${CMAKE_CURRENT_LIST_DIR}/tst_livewait.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_uiplugin_session.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_uiplugin_session.h
    ${CMAKE_CURRENT_LIST_DIR}/common/PluginLifetime.cpp)
target_include_directories(tst_livewait PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tst_livewait PRIVATE diag_testcommon diag_mmtestbed diag_modemsim diagplugin_objects
    core_testhooks sdk_testhooks Qt::Widgets Qt::Test)
target_compile_definitions(tst_livewait PRIVATE DIAG_TEST_DATA_DIR="${DIAG_TEST_DATA_DIR}"
    DIAG_STAGE_DIR="${DIAG_STAGE_DIR}" DIAG_PLUGIN_TEST_QM="")
set_target_properties(tst_livewait PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
foreach(backend profileBackend atBackend modemManagerBackend)
    add_test(NAME tst_livewait_${backend} COMMAND tst_livewait ${backend})
    set_tests_properties(tst_livewait_${backend} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;HOME=${PLUGIN_RUN_DIR}/home;XDG_CONFIG_HOME=${PLUGIN_RUN_DIR}/home/.config"
        TIMEOUT 240)
endforeach()
