# Pieces of diagnostics-host tested on their own: Qt's own translations for the run's language, its message handler.
diag_add_test(tst_qttranslations
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_qttranslations.cpp ${CMAKE_SOURCE_DIR}/host/app/QtTranslations.cpp
    LIBS Qt::Widgets)
target_include_directories(tst_qttranslations PRIVATE ${CMAKE_SOURCE_DIR}/host/app)

# diagnostics-host's message handler: Qt's own output kept off standard error by default.
diag_add_test(tst_hostlog
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_hostlog.cpp ${CMAKE_SOURCE_DIR}/host/app/HostLog.cpp
    LIBS Qt::Core)
target_include_directories(tst_hostlog PRIVATE ${CMAKE_SOURCE_DIR}/host/app)

# diagnostics-host's answers to Save: the file dialog they answer watches no folder.
diag_add_test(tst_exportdriver
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_exportdriver.cpp ${CMAKE_SOURCE_DIR}/host/app/ExportDriver.cpp
        ${CMAKE_SOURCE_DIR}/host/app/ExportDriver.h
    LIBS core Qt::Widgets)
target_include_directories(tst_exportdriver PRIVATE ${CMAKE_SOURCE_DIR}/host/app)
