// The row reader of the level tools' tables: the first line names the
// columns, every further line is one record whose cells go, column by
// column, into the record's fields of those names. Records list their
// fields the way our serializer reads them, `template <class V> void
// Fields(V& v) { v("Width", Width); ... }`; a field may also answer to a
// second name, v("Name", field, "XName").
//
// Each row comes back with its line number and the cells it could not
// take, so that a caller can report and skip a row rather than use a
// record left half default. Cell rules: a string takes the text, empty
// included; for other types an empty cell leaves the field as it was; an
// integer takes a decimal whole number (else "Parse int fail: val <cell>"
// is logged); a float a decimal number; a bool a one-character cell, true
// for "1".
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/ColumnReader.h"

namespace XReader {

template <class T>
struct Row {
  int line = 0;  // 1-based line of the text; the header is line 1
  T record;
  std::vector<std::string> problems;  // cells that could not be read, in words
  std::vector<std::string> cells;     // column names that got a non-empty cell
};

// One cell into one field; false (with the field unchanged) when the cell
// does not read as the field's type. Types we do not read stay unchanged.
bool ParseCell(std::string_view cell, int& field);
bool ParseCell(std::string_view cell, float& field);
bool ParseCell(std::string_view cell, double& field);
bool ParseCell(std::string_view cell, bool& field);
inline bool ParseCell(std::string_view cell, std::string& field) {
  field = std::string(cell);
  return true;
}
template <class F>
bool ParseCell(std::string_view, F&) {
  return true;
}

namespace detail {

// Visits a record's fields and fills the one named `name`.
struct Setter {
  std::string_view name, cell;
  bool found = false, ok = true;
  template <class F>
  void operator()(std::string_view field, F& value, std::string_view xname = {}) {
    if (found || (field != name && (xname.empty() || xname != name))) return;
    found = true;
    if (!std::is_same_v<F, std::string> && cell.empty()) return;
    ok = ParseCell(cell, value);
  }
};

}  // namespace detail

// The rows of `content` (none for an empty text). A cell past the last
// column logs "Songthing wrong, value out of attribute range" and is
// dropped; a cell of a column no field answers to is ignored.
template <class T>
std::vector<Row<T>> Load(std::string_view content, char separateChar) {
  std::vector<Row<T>> rows;
  std::vector<std::string> names;
  Row<T> row;
  auto onCell = [&](size_t line, size_t position, std::string_view cell) {
    if (line == 0) {
      if (!cell.empty()) names.emplace_back(cell);
      return;
    }
    row.line = int(line) + 1;
    if (position >= names.size()) {
      engine::LogWarning("Songthing wrong, value out of attribute range");
      return;
    }
    detail::Setter set{names[position], cell};
    row.record.Fields(set);
    if (!set.found) return;
    if (!cell.empty()) row.cells.push_back(names[position]);
    if (!set.ok) row.problems.push_back(names[position] + " is not a number: '" + std::string(cell) + "'");
  };
  auto onLineEnd = [&](size_t line) {
    if (line == 0) return;
    row.line = int(line) + 1;
    rows.push_back(std::move(row));
    row = Row<T>{};
  };
  ColumnReader::ForEachCell(content, separateChar, onCell, onLineEnd);
  return rows;
}

// The column names of the header line, empty ones dropped.
std::vector<std::string> Columns(std::string_view content, char separateChar);

}  // namespace XReader
