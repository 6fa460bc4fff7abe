// Reader of tables with one record per column: the first line names the
// columns, every further line adds one cell to each named column. Used for
// the chapter table.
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

// Trims spaces, tabs, carriage returns and other ASCII blanks at both ends.
std::string_view Trim(std::string_view s);

}  // namespace ColumnReader
