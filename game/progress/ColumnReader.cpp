#include "game/progress/ColumnReader.h"

#include <unordered_map>

#include "engine/core/Log.h"

namespace ColumnReader {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

Table Read(std::string_view text, char separator) {
  Table table;
  std::vector<std::string> names;
  std::unordered_map<std::string, size_t> slotOfName;  // name -> entry of table
  auto onCell = [&](size_t line, size_t position, std::string_view cell) {
    const std::string value(cell);
    if (line == 0) {
      if (!value.empty()) names.push_back(value);
      return;
    }
    if (position >= names.size()) {
      engine::LogWarning("Songthing wrong, value out of attribute range");
      return;
    }
    const std::string& name = names[position];
    auto it = slotOfName.find(name);
    if (it == slotOfName.end()) {
      it = slotOfName.emplace(name, table.size()).first;
      table.emplace_back(name, std::vector<std::string>{});
    }
    table[it->second].second.push_back(value);
  };
  ForEachCell(text, separator, onCell, [](size_t) {});
  return table;
}

}  // namespace ColumnReader
