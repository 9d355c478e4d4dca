// The --json document a second stop signal leaves. That signal ends the process at once from
// its handler, where nothing may allocate or lock: the document's fixed parts are written out
// beforehand, the files finished are copied into a fixed buffer as they complete, and the
// handler only writes those bytes. The ordinary document claims standard output first, so the
// two never both appear.
#pragma once

#include <string>

namespace krvhost {

// Makes the document of `command` ready for the handler, to be written to the descriptor fd.
// Called once, before any work.
void PrepareStopDocument(int fd, const std::string& command);

// Adds a finished file to the document's list (files past the buffer's room are left out).
void NoteFinishedFile(const std::string& path);

// True the first time: the ordinary document may be printed, and the handler writes none.
bool ClaimDocument();

// From the signal handler, for a process about to end with 128 + signal: writes
// {"schema": 1, "command": ..., "ok": false, "exit": 128 + signal, "error": "interrupted",
// "warnings": [], "files": [...], "result": null} unless the document was claimed or none was
// prepared. Async-signal-safe.
void WriteStopDocument(int signal);

} // namespace krvhost
