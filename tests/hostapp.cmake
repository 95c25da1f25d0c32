# Pieces of diagnostics-host tested on their own: Qt's own translations for the run's language.
diag_add_test(tst_qttranslations
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_qttranslations.cpp ${CMAKE_SOURCE_DIR}/host/app/QtTranslations.cpp
    LIBS Qt::Widgets)
target_include_directories(tst_qttranslations PRIVATE ${CMAKE_SOURCE_DIR}/host/app)
