// Reader of tables with one record per column: the first line names the
// columns, every further line adds one cell to each named column. Used for
// the chapter table. Its cell walk is shared with the row reader of the
// level tools' tables.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ColumnReader {

// Each name with its cells, in the order the names first received a cell.
// Empty names are dropped (the others are numbered among the non-empty
// ones); cells are trimmed; empty cells are kept; cells past the last name
// are dropped with a warning; two columns of one name share a list.
using Table = std::vector<std::pair<std::string, std::vector<std::string>>>;

Table Read(std::string_view text, char separator = '\t');

// The walk both readers make: a cell ends at a separator, at a line feed or
// at the text's last character (which belongs to the cell unless it is a
// separator or line feed). onCell gets the 0-based line, the cell's position
// in it and the trimmed cell; onLineEnd the line, at each line feed and at
// the end of a text that does not end with one.
template <class OnCell, class OnLineEnd>
void ForEachCell(std::string_view text, char separator, OnCell&& onCell, OnLineEnd&& onLineEnd);

// Trims spaces, tabs, carriage returns and other ASCII blanks at both ends.
std::string_view Trim(std::string_view s);

template <class OnCell, class OnLineEnd>
void ForEachCell(std::string_view text, char separator, OnCell&& onCell, OnLineEnd&& onLineEnd) {
  size_t line = 0, position = 0, start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool last = i + 1 == text.size();
    if (c == separator || c == '\n') {
      onCell(line, position, Trim(text.substr(start, i - start)));
      start = i + 1;
      ++position;
      if (c == '\n') {
        onLineEnd(line);
        ++line;
        position = 0;
      } else if (last) {
        onLineEnd(line);
      }
    } else if (last) {
      onCell(line, position, Trim(text.substr(start)));
      onLineEnd(line);
    }
  }
}

}  // namespace ColumnReader
