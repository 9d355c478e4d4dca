/*
 * Stores an error code with one message in two forms, length-prefixed and zero-terminated, both
 * cut to 255 bytes so that the length fits its prefix byte.
 */
#include "platform/streams/LException.h"

#include <algorithm>
#include <cstring>

LException::LException(int32_t code, const char* message) : mCode(code) {
  const size_t length = message != nullptr ? std::min<size_t>(std::strlen(message), 255) : 0;
  mMessage[0] = static_cast<unsigned char>(length);
  if (length > 0) {
    std::memcpy(mMessage + 1, message, length);
    std::memcpy(mText, message, length);
  }
  mText[length] = '\0';
}

void LException::Throw(int32_t code) { throw LException(code); }
