/*
 * Keeps a JSON document ready in static buffers, so that a signal handler can send it with plain
 * write calls. PrepareStopDocument stores the opening, NoteFinishedFile appends quoted paths under
 * a mutex, and WriteStopDocument joins these pieces around the exit code. One claim flag settles
 * whether the handler or the ordinary output prints.
 */
#include "tools/krvhost/StopDocument.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "tools/krvhost/Json.h"

namespace krvhost {

namespace {

constexpr std::size_t kHeadRoom = 4096;
constexpr std::size_t kFilesRoom = 256 * 1024;

char gHead[kHeadRoom];
std::size_t gHeadLength = 0;
char gFiles[kFilesRoom];
std::atomic<std::size_t> gFilesLength{0}; // bytes of gFiles complete
std::atomic<int> gFd{-1};
std::atomic<bool> gClaimed{false};
std::mutex gFilesMutex; // among the threads adding files; the handler never takes it

static_assert(std::atomic<std::size_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the signal handler reads them");

void WriteAll(int fd, const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= std::size_t(written);
    }
}

} // namespace

void PrepareStopDocument(int fd, const std::string& command)
{
    const std::string head = "{\"schema\":1,\"command\":" + JsonQuote(command) + ",\"ok\":false,\"exit\":";
    if (head.size() > kHeadRoom) return;
    std::memcpy(gHead, head.data(), head.size());
    gHeadLength = head.size();
    // Stored last, because a descriptor of 0 or more tells the handler that the head is complete.
    gFd.store(fd);
}

void NoteFinishedFile(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(gFilesMutex);
    const std::size_t length = gFilesLength.load();
    const std::string entry = (length > 0 ? "," : "") + JsonQuote(path);
    // An entry goes in whole or not at all, which keeps the list valid JSON; a shorter path may
    // still fit later.
    if (length + entry.size() > kFilesRoom) return;
    std::memcpy(gFiles + length, entry.data(), entry.size());
    // The length grows only after the bytes are in place, so a handler that breaks into the copy
    // sees complete entries only.
    gFilesLength.store(length + entry.size(), std::memory_order_release);
}

bool ClaimDocument() { return !gClaimed.exchange(true); }

void WriteStopDocument(int signal)
{
    const int fd = gFd.load();
    // The descriptor is tested first, so a call without a prepared document does not use up the
    // claim.
    if (fd < 0 || gClaimed.exchange(true)) return;
    // 128 + signal in decimal, without the formatting functions a handler may not call.
    char reversed[12];
    std::size_t digits = 0;
    // Signal 15 gives 143: the digits come out as 3, 4, 1 and are turned round below.
    for (unsigned value = 128u + unsigned(signal); digits == 0 || value > 0; value /= 10) {
        reversed[digits++] = char('0' + value % 10);
    }
    char exitText[12];
    for (std::size_t i = 0; i < digits; ++i) exitText[i] = reversed[digits - 1 - i];
    static const char kMiddle[] = ",\"error\":\"interrupted\",\"warnings\":[],\"files\":[";
    static const char kTail[] = "],\"result\":null}\n";
    WriteAll(fd, gHead, gHeadLength);
    WriteAll(fd, exitText, digits);
    WriteAll(fd, kMiddle, sizeof kMiddle - 1);
    WriteAll(fd, gFiles, gFilesLength.load(std::memory_order_acquire));
    WriteAll(fd, kTail, sizeof kTail - 1);
}

} // namespace krvhost
