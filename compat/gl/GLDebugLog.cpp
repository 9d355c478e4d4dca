/*
 * Formats a message into one line and passes it to the installed catcher, or else to standard
 * error when enabled. One mutex covers both the catcher and the output.
 */
#include "compat/gl/GLDebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace krvgl {

namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const std::string&)>& Catcher() {
  static std::function<void(const std::string&)> c;
  return c;
}
bool Enabled() {
  // The environment is read at the first call only; later changes have no effect.
  static const bool enabled = [] {
    const char* v = std::getenv("KRV_GL_DEBUG_LOG");
    return v != nullptr && std::strcmp(v, "1") == 0;
  }();
  return enabled;
}
}  // namespace

void DebugLog(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to 1023 characters plus the terminator.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(LogMutex());
  // The catcher runs with the mutex held, so it must not log or replace itself.
  if (Catcher()) {
    Catcher()(line);
  } else if (Enabled()) {
    std::fprintf(stderr, "KRV GL: %s\n", line);
  }
}

void SetDebugLogCatcherForTesting(std::function<void(const std::string&)> catcher) {
  std::lock_guard<std::mutex> lock(LogMutex());
  Catcher() = std::move(catcher);
}

}  // namespace krvgl
