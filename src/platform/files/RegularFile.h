#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Opens a regular file for reading without ever blocking: FIFOs, devices and folders are
// refused (errno EINVAL, or EISDIR for a folder). Returns the descriptor, or -1 with errno set.
int OpenRegularFileForReading(const std::string& path);

// Reads a whole regular file of at most maxBytes; false (errno set, EFBIG when larger) on
// any failure, leaving bytes empty.
bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes);

// Replaces the file at path with the bytes: written to a temporary file in the same folder,
// flushed and closed with every result checked, then renamed over the target, so a failure
// leaves the old file as it was. Returns 0 or errno.
int ReplaceFileAtomically(const std::string& path, const void* data, size_t size);
