// The suite's numbered string lists: alert and error texts, and effect display names.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr short kErrorStringsList = 420;       // alerts and errors, rows 0 to 134
inline constexpr short kFilterNameStringsList = 450;  // effect display names, rows 0 to 363

inline constexpr const char* kProductName = "Kervala";
inline constexpr const char* kProductVersion = "7.0";

// Row `row` of list `list` as a length-prefixed string with the product name and version put
// in for "<Product>" and "<Version>", cut to outSize - 1 text bytes. An unknown list or row
// gives the empty string and false.
bool GetString(short list, short row, unsigned char* out, short outSize);

// Fallback for lists the suite does not carry: leaves the buffer untouched.
void GetIndString(unsigned char* out, short list, short row);

// The raw rows (placeholders not yet replaced); for the fetch above and its tests.
std::string_view ErrorStringRow(std::size_t row);
std::string_view FilterNameStringRow(std::size_t row);
inline constexpr std::size_t kErrorStringCount = 135;
inline constexpr std::size_t kFilterNameStringCount = 364;
