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
  bool firstLine = true;
  size_t position = 0;  // cell position in the current line
  std::string cell;

  auto endCell = [&] {
    const std::string value(Trim(cell));
    cell.clear();
    if (firstLine) {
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

  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == separator || c == '\n') {
      endCell();
      if (c == '\n') {
        firstLine = false;
        position = 0;
      } else {
        ++position;
      }
    } else {
      cell.push_back(c);
      if (i + 1 == text.size()) endCell();
    }
  }
  return table;
}

}  // namespace ColumnReader
