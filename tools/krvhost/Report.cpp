/*
 * Keeps every warning and finished file in memory, and shows text at once only where the quiet and
 * JSON settings allow it.
 */
#include <cstdio>

#include "tools/krvhost/Commands.h"
#include "tools/krvhost/StopDocument.h"

namespace krvhost {

void Report::Warn(const std::string& text)
{
    mWarnings.push_back(text);
    if (mDisplay != nullptr && !mQuiet) {
        mDisplay->Message(text);
    } else if (!mQuiet) {
        std::fprintf(stderr, "krvhost: %s\n", text.c_str());
    }
}

void Report::AddFile(const std::string& path)
{
    mFiles.push_back(path);
    // The stop document needs its own copy, since a signal handler cannot walk mFiles.
    NoteFinishedFile(path);
}

void Report::Print(const std::string& text)
{
    if (!mJson && !mQuiet) {
        std::fputs(text.c_str(), mOut);
        std::fflush(mOut);
    }
}

} // namespace krvhost
