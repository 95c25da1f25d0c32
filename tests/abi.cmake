# Host interface layout: slot order and interface ids.
diag_add_test(tst_abi SOURCES tst_abi.cpp LIBS Qt5::Core)
target_include_directories(tst_abi PRIVATE ${DIAG_HOST_INCLUDE_DIR})
