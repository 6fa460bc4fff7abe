#include "engine/core/Charconv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine::text {

namespace {
// The fewest significant digits, up to `maxDigits`, that read back exactly.
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, int maxDigits) {
  char buf[64];
  int n = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (T(std::strtod(buf, nullptr)) == value) break;
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, size_t(n));
  return {first + n, std::errc()};
}
}  // namespace

std::to_chars_result PortableFloatToChars(char* first, char* last, double value) {
  return Shortest(first, last, value, 17);
}
std::to_chars_result PortableFloatToChars(char* first, char* last, float value) {
  return Shortest(first, last, value, 9);
}

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value) {
  // from_chars takes an optional '-', then digits, a '.', "inf" or "nan":
  // strtod would also take blanks, '+' and hexadecimal.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char c = p < last ? *p : '\0';
  const bool startsRight = (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' ||
                           c == 'n' || c == 'N';  // digits, or "inf" and "nan"
  if (!startsRight) return {first, std::errc::invalid_argument};
  // from_chars reads "0x1p3" as the 0 before the x.
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = p > first ? -0.0 : 0.0;
    return {p + 1, std::errc()};
  }
  const std::string text(first, last);  // strtod wants a terminated string
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::to_chars_result FloatToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result FloatToChars(char* first, char* last, double value) {
  return PortableFloatToChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return PortableFloatToChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return PortableFloatFromChars(first, last, value);
}

#endif

}  // namespace engine::text
