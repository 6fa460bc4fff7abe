// Module: small text helpers shared by the parsers of ids, names and tables.
// ASCII only on purpose: ids and pack names are ASCII, and a locale must
// never change how an id is matched.
#pragma once

#include <string>
#include <string_view>

namespace engine::text {

// Without leading and trailing blanks (space, tab, CR, LF).
inline std::string Trim(std::string_view s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return "";
  const auto b = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(a, b - a + 1));
}

// A-Z lowered; every other byte kept.
inline std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace engine::text
