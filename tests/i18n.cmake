# Translations: key coverage of every host translation file and loading of the compiled files.
diag_add_test(tst_translations SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_translations.cpp LIBS Qt::Core)
# The compiled files are checked where the host finds them.
add_dependencies(tst_translations translations)
