// Module: numbers to and from text, floating point
//
// std::to_chars and std::from_chars for float and double, where the
// standard library has them (the desktop's); the browser's libc++ 13 has
// only the integer forms, so there the same contract is kept with printf's
// and strtod's help: the shortest text that reads back as the same number,
// and a parse that takes no blanks, no '+' and no hexadecimal.
#pragma once

#include <charconv>

namespace engine::text {

std::to_chars_result FloatToChars(char* first, char* last, double value);
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The printf-and-strtod forms, on every platform, so the desktop's tests
// check the browser's behaviour against the standard library's.
std::to_chars_result PortableFloatToChars(char* first, char* last, double value);
std::to_chars_result PortableFloatToChars(char* first, char* last, float value);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value);

}  // namespace engine::text
