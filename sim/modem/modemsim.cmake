# The pseudo-terminal modem that the AT tests and the AT benchmark talk to, and a runner for a person.
# Included (not added as a folder) by tests/at.cmake, tests/mm.cmake and bench/at, whichever comes first.
add_library(diag_modemsim STATIC ${CMAKE_CURRENT_LIST_DIR}/ModemSim.cpp ${CMAKE_CURRENT_LIST_DIR}/ModemSim.h)
target_include_directories(diag_modemsim PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(diag_modemsim PUBLIC Qt::Core)
find_package(Threads REQUIRED)
target_link_libraries(diag_modemsim PUBLIC Threads::Threads)

add_executable(diag-modemsim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(diag-modemsim PRIVATE diag_modemsim)

# The fault drill over the device library's calls: the AT fault test and diag-bench-at use it.
add_library(diag_modemdrill STATIC ${CMAKE_CURRENT_LIST_DIR}/ModemDrill.cpp ${CMAKE_CURRENT_LIST_DIR}/ModemDrill.h)
target_link_libraries(diag_modemdrill PUBLIC diag_modemsim sdk_testhooks sdk_hostanswers)
