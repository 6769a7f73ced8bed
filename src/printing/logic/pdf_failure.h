#pragma once
// The texts of a PDF that could not be made. A converter that is not there, or that could not
// be started, is named with the advice to get it; one that ran and failed (a full disk, a page
// it could not read) says why in its own words, and no advice to get it again follows.
#include <QString>

#include "platform/process.h"

class Verbaro;

namespace printing {

// What a converter that ran says of its failure: its lines that start with "Error", else its
// last line (the lines before are its progress).
QString converterCause(const platform::ProcessResult &run);

// The line by which the converter front says that it ran out of memory.
inline constexpr char kFrontOutOfMemory[] = "verbaro-pdf: out of memory";

// True when the converter ended for want of memory (past the memory it may use), as its end
// shows: the front's own line saying so, the words of the loader, Python or a library that
// failed to map or allocate memory, whatever it was loading or doing, or a kill from outside
// while it ran within a memory limit. The converter's own reports of what failed ("Error: ...",
// "Warning: ..."), which may quote the page, are never read for it.
bool ranOutOfMemory(const platform::ProcessResult &run);

// The box of a conversion that did not end well: stopped by the user, past its time, out of
// memory or crashed, in plain words; otherwise with the converter's own words.
QString conversionFailureText(const Verbaro &app, const platform::ProcessResult &run);

// The box when no converter is found on this machine.
QString converterMissingText(const Verbaro &app);

// The box when the conversion ended but left no whole PDF under its name.
QString pdfMissingText(const Verbaro &app, const QString &pdfPath);

}  // namespace printing
