#pragma once

#include <cstdio>
#include <string>

#include "platform/files/FileDescriptor.h"

// Thrown when a simple file cannot be opened; carries errno of the failure.
class FileExceptionSimple {
 public:
  explicit FileExceptionSimple(int error) : mError(error) {}
  int GetError() const { return mError; }

 private:
  int mError;
};

// A text or byte file open for reading (regular files only, so opening never blocks).
class FileInputSimple {
 public:
  explicit FileInputSimple(FileDescriptor& descriptor);
  virtual ~FileInputSimple();
  FileInputSimple(const FileInputSimple&) = delete;
  FileInputSimple& operator=(const FileInputSimple&) = delete;

  // Up to count bytes; returns how many were read.
  virtual size_t read(char* buffer, unsigned long count);
  // One line of at most count - 1 characters, newline included; nullptr at the end.
  virtual char* gets(char* buffer, unsigned long count);
  virtual FILE* GetFilePtr() { return mFile; }

 private:
  FILE* mFile;
};

// A file open for writing; opening creates it or empties it.
class FileOutputSimple {
 public:
  explicit FileOutputSimple(FileDescriptor& descriptor);
  virtual ~FileOutputSimple();
  FileOutputSimple(const FileOutputSimple&) = delete;
  FileOutputSimple& operator=(const FileOutputSimple&) = delete;

  virtual size_t write(const char* bytes, unsigned long count);
  virtual size_t write(const std::string& text);
  // The file's current length; the write position is kept.
  virtual long size();

 protected:
  // For outputs that keep the bytes elsewhere: no file is opened, and they override write
  // and size.
  FileOutputSimple() : mFile(nullptr) {}

 private:
  FILE* mFile;
};
