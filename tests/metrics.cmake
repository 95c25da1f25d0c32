# The metrics endpoint: its parts on their own (request head, page, server limits), and diagnostics-host
# --metrics scraped by a real Prometheus server on 127.0.0.1.
diag_add_test(tst_metrics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_metrics.cpp LIBS host_metrics Qt::Network)
diag_add_test(tst_prometheus SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_prometheus.cpp LIBS Qt::Network)
add_dependencies(tst_prometheus diagnostics-host DiagnosisPlugin translations)
set_tests_properties(tst_prometheus PROPERTIES TIMEOUT 600)
