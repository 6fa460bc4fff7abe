/*
 * Turns the text of table cells into typed values and lists the header's names. The ParseCell
 * overloads write the field only once the whole cell has been accepted, and the float and double
 * ones share one strict decimal parser.
 */
#include "game/tools/generator/XReader.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace XReader {

bool ParseCell(std::string_view cell, int& field) {
  int v = 0;
  std::string_view s = cell;
  // from_chars takes no leading plus sign, so one is cut off first: "+7" reads as 7.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
    engine::Log("Parse int fail: val " + std::string(cell));
    return false;
  }
  field = v;
  return true;
}

namespace {

// A decimal number and nothing else; no locale, no hex, no infinities.
bool ParseReal(std::string_view cell, double& out) {
  if (cell.empty() || cell.find_first_not_of("+-.0123456789eE") != std::string_view::npos)
    return false;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string text(cell);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // "1.5-" passes the character test, but strtod stops before the last sign, so it is refused
  // here.
  if (end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseCell(std::string_view cell, float& field) {
  double v = 0;
  if (!ParseReal(cell, v)) return false;
  field = float(v);
  return true;
}

bool ParseCell(std::string_view cell, double& field) { return ParseReal(cell, field); }

bool ParseCell(std::string_view cell, bool& field) {
  if (cell.size() != 1) return false;
  // Another single character reads as false and is no error.
  field = cell == "1";
  return true;
}

std::vector<std::string> Columns(std::string_view content, char separateChar) {
  std::vector<std::string> names;
  ColumnReader::ForEachCell(
      content, separateChar,
      [&](size_t line, size_t, std::string_view cell) {
        if (line == 0 && !cell.empty()) names.emplace_back(cell);
      },
      [](size_t) {});
  return names;
}

}  // namespace XReader
