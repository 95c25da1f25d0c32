// Process set-up shared by the fuzz targets: one offscreen application, quiet logging, and a scratch
// folder for the files each input is written to.
#ifndef FUZZENVIRONMENT_H
#define FUZZENVIRONMENT_H

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzEnvironment
{
// Creates the application once (offscreen unless QT_QPA_PLATFORM says otherwise) and silences Qt's
// debug output unless DIAG_FUZZ_VERBOSE is set. Call from LLVMFuzzerInitialize.
void start(const char* programName);

// A folder that exists for the life of the process and is removed at exit.
QString scratchFolder();

// Replaces the file with exactly these bytes; false when it cannot be written.
bool writeFile(const QString& path, const uint8_t* data, size_t size);

// Points an environment variable at a path for the code under test.
void setVariable(const char* name, const QString& value);

// Runs the deletions that closing a dialog queued, so no widget outlives its input.
void flushDeferredDeletes();

// Parser instances alive now, counted from the lines their constructor and destructor log.
int liveParsers();

// Ends the process with a message when a harness invariant does not hold; libFuzzer keeps the input.
[[noreturn]] void fail(const char* what);
}

#endif
