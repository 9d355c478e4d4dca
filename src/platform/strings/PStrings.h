// Conversions between length-prefixed (Pascal) strings, zero-terminated strings, std::string
// and 16-bit character arrays. Bytes are kept as they are; no encoding is translated.
#pragma once

#include <string>

// Zero-terminated to length-prefixed; a text of 255 bytes or more is cut to 254. A zero byte
// follows the text, so the destination holds 256 bytes.
void c2pstrcpy(unsigned char* dst, const char* src);
void C2PString(const char* src, unsigned char* dst);
void C2PString(const std::string& src, unsigned char* dst);
// As C2PString, cut to 63 bytes and without the trailing zero (fits a 64-byte buffer).
void C2PString63(const char* src, unsigned char* dst);
// Length-prefixed to zero-terminated.
void p2cstrcpy(char* dst, const unsigned char* src);
void P2CString(const unsigned char* src, char* dst);
// Length-prefixed to std::string, ending at the first zero byte; empty when memory fails.
void P2CString(const unsigned char* src, std::string& dst);
void PStringCopy(const unsigned char* src, unsigned char* dst);
// Appends as much of src as keeps the total at 255 bytes.
void PStringConcat(unsigned char* dst, const unsigned char* src);
bool ComparePStr(const unsigned char* a, const unsigned char* b);
// Lowers A to Z in place; other bytes unchanged.
void OurStrlwr2(char* text);
void NumToString(int number, unsigned char* dst);
// Units before the first zero unit.
size_t UTF16StringLength(const unsigned short* text);
// New arrays of length + 1 units, each byte widened; the caller frees them with delete[].
unsigned short* UTF16StringCreateWithCString(const char* text);
unsigned short* UTF16StringCreateWithPString(const unsigned char* text);
