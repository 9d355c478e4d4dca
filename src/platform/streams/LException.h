#pragma once

#include <cstdint>
#include <exception>

// An exception carrying a numeric error code (a Memory Manager code, or -108 when memory for
// an image or buffer could not be had) and an optional message of up to 255 characters.
class LException : public std::exception {
 public:
  explicit LException(int32_t code, const char* message = nullptr);

  [[noreturn]] static void Throw(int32_t code);

  int32_t GetErrorCode() const { return mCode; }
  // The message as a Pascal string: length byte first.
  const unsigned char* GetErrorString() const { return mMessage; }
  // The message zero-terminated. Kept as its own copy, so a full 255-character message keeps
  // every character and the call writes nothing.
  const char* what() const noexcept override { return mText; }

 private:
  int32_t mCode;
  unsigned char mMessage[256];
  char mText[256];
};
