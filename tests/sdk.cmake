# Simulated device library and device profile tests.
diag_add_test(tst_sdk SOURCES tst_sdk.cpp LIBS sdk_testhooks diag_profile)
