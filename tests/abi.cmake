# Host interface layout: slot order and interface ids.
diag_add_test(tst_abi SOURCES tst_abi.cpp LIBS host_api Qt::Core)
