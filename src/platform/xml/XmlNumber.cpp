/*
 * Converts between text and numbers with std::from_chars and std::to_chars, which ignore the
 * process locale. Both parsers first strip white space and sign through a shared helper, then work
 * on the bare digits and apply the sign at the end. The real parser scans the number itself before
 * converting, to fix where it ends and how large it is.
 */
#include "platform/xml/XmlNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace XML {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips white space and an optional sign; returns whether the number is negative.
bool SkipSpaceAndSign(const char*& p, const char* end) {
  while (p < end && IsSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  return negative;
}

}  // namespace

int64_t ParseDecimalInteger(const char* text, size_t length) {
  const char* p = text;
  const char* end = text + length;
  bool negative = SkipSpaceAndSign(p, end);
  // Accumulated as a negative magnitude so that INT64_MIN is reachable.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  int64_t value = 0;
  bool saturated = false;
  for (; p < end && IsDigit(*p); ++p) {
    int digit = *p - '0';
    if (saturated) continue;
    // Tests before multiplying, since signed overflow is undefined. With value
    // -922337203685477580, digit 8 passes and gives exactly INT64_MIN, while digit 9 makes the
    // bound -922337203685477579 and saturates.
    if (value < (kMin + digit) / 10) {
      saturated = true;
      continue;
    }
    value = value * 10 - digit;
  }
  if (saturated) return negative ? kMin : std::numeric_limits<int64_t>::max();
  if (negative) return value;
  // INT64_MIN has no positive counterpart, so "9223372036854775808" gives INT64_MAX instead of an
  // overflowing negation.
  return value == kMin ? std::numeric_limits<int64_t>::max() : -value;
}

double ParseDecimalReal(const char* text, size_t length) {
  const char* p = text;
  const char* end = text + length;
  bool negative = SkipSpaceAndSign(p, end);
  const char* start = p;
  // Decimal exponent of the first significant digit, to tell overflow from underflow.
  int64_t leadExponent = 0;
  bool seenSignificant = false;
  size_t digits = 0;
  for (; p < end && IsDigit(*p); ++p, ++digits) {
    if (seenSignificant) {
      // "123.4" ends with leadExponent 2 and "0.005" with -3; the cap keeps very long digit runs
      // from growing the count.
      if (leadExponent < 100000) ++leadExponent;
    } else if (*p != '0') {
      seenSignificant = true;
    }
  }
  if (p < end && *p == '.') {
    ++p;
    for (; p < end && IsDigit(*p); ++p, ++digits) {
      if (!seenSignificant) {
        if (leadExponent > -100000) --leadExponent;
        if (*p != '0') seenSignificant = true;
      }
    }
  }
  if (digits == 0) return 0.0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool negativeExponent = false;
    if (q < end && (*q == '+' || *q == '-')) {
      negativeExponent = *q == '-';
      ++q;
    }
    // An exponent counts only if it has a digit: for "5e+" p stays before the 'e' and the result
    // is 5.
    if (q < end && IsDigit(*q)) {
      int64_t exponent = 0;
      for (; q < end && IsDigit(*q); ++q) {
        if (exponent < 1000000) exponent = exponent * 10 + (*q - '0');
      }
      leadExponent += negativeExponent ? -exponent : exponent;
      p = q;
    }
  }
  if (!seenSignificant) return negative ? -0.0 : 0.0;
  double value = 0.0;
  // from_chars accepts no leading '+', hence start lies after the sign. It would accept "inf" and
  // "nan", but the digit check above has already returned 0 for those.
  auto result = std::from_chars(start, p, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves value untouched when out of range, so the exponent decides: "1e400"
    // becomes the largest double, "1e-400" becomes 0.
    value = leadExponent >= 0 ? std::numeric_limits<double>::max() : 0.0;
  } else if (result.ec != std::errc() || !std::isfinite(value)) {
    value = 0.0;
  }
  return negative ? -value : value;
}

std::string FormatInteger(int64_t value) {
  // The longest result, INT64_MIN, takes 20 characters; to_chars adds no terminator, so the string
  // is built from the end pointer.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatReal(double value, int digits) {
  // printf treats a negative precision as absent; more than 40 digits adds nothing a double holds.
  if (digits < 0) digits = 6;
  if (digits > 40) digits = 40;
  char buffer[128];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

}  // namespace XML
