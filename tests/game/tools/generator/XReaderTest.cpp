// The request table as a level designer writes it: columns in any order,
// Windows line ends, a stray blank line, a cell that is not a number, a
// row asking for something no layout can be; each bad row is named by its
// line and left out, the good ones read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/tools/generator/RandomData.h"
#include "game/tools/generator/XReader.h"

namespace {

struct Record {
  int count = 7;
  float share = 0.5f;
  bool on = false;
  std::string name = "x";
  int alias = 0;
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("share", share);
    v("on", on);
    v("name", name);
    v("alias", alias, "Other");
  }
};

TEST(RowReader, CellsGoToTheFieldsTheirColumnsName) {
  engine::LogCapture log;
  const auto rows = XReader::Load<Record>(
      " name \t\tcount\ton\tshare\tOther\r\n"
      "a b\t3\t1\t0.25\t9\r\n"
      "\t\t\t\t\t\textra\n"
      "c\tnine\t2\t1e-1",
      '\t');
  ASSERT_EQ(rows.size(), 3u);
  // The empty header cell is dropped: later columns move left.
  EXPECT_EQ(rows[0].line, 2);
  EXPECT_EQ(rows[0].record.name, "a b");
  EXPECT_EQ(rows[0].record.count, 3);
  EXPECT_TRUE(rows[0].record.on);
  EXPECT_FLOAT_EQ(rows[0].record.share, 0.25f);
  EXPECT_EQ(rows[0].record.alias, 9);  // the second name of a field
  EXPECT_TRUE(rows[0].problems.empty());

  // Empty cells keep the defaults, but an empty string cell empties a string.
  EXPECT_EQ(rows[1].record.name, "");
  EXPECT_EQ(rows[1].record.count, 7);
  EXPECT_TRUE(rows[1].cells.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Songthing wrong, value out of attribute range"));

  // The last line has no line feed; "nine" is no number; a bool is true
  // for "1" only.
  EXPECT_EQ(rows[2].line, 4);
  EXPECT_EQ(rows[2].record.count, 7);
  EXPECT_FALSE(rows[2].record.on);
  EXPECT_FLOAT_EQ(rows[2].record.share, 0.1f);
  EXPECT_TRUE(log.Contains("Parse int fail: val nine"));
  ASSERT_EQ(rows[2].problems.size(), 1u);
  EXPECT_EQ(rows[2].problems[0], "count is not a number: 'nine'");
}

TEST(RowReader, EmptyTextAndHeaderOnlyGiveNoRows) {
  EXPECT_TRUE(XReader::Load<Record>("", '\t').empty());
  EXPECT_TRUE(XReader::Load<Record>("count\tname\n", '\t').empty());
  EXPECT_EQ(XReader::Columns("a\t\tb\r\n1\n", '\t'), (std::vector<std::string>{"a", "b"}));
}

const char* kHeader = "LevelID\tWidth\tHeight\tAmount\tLayer\tSymmetry\tPercent_stick\tPercent_Odds\tWinrate\n";

TEST(RequestTable, ReadsGoodRowsAndSkipsTheOthersByLine) {
  const std::string table = std::string(kHeader) +
                            "7\t12\t8\t144\t3\t3\t60\t20\t80\r\n"  // line 2
                            "\n"                                   // 3: blank
                            "8\t12\t8\t144\tthree\t0\t0\t0\t0\n"   // 4: not a number
                            "9\t12\t8\t144\t0\t0\t0\t0\t0\n"       // 5: no layer
                            "10\t12\t8\t\t2\t0\t0\t0\t0\n"         // 6: no amount
                            "11\t60\t8\t144\t2\t0\t0\t0\t0\n"      // 7: too wide
                            "12\t6\t4\t24\t1\t4\t0\t0\t0\n"        // 8: no such symmetry
                            "13\t6\t4\t24\t1\t2\t0\t0\t0\n"       // 9
                            "7\t6\t4\t24\t1\t0\t0\t0\t0";          // 10: line 2's id
  std::vector<std::string> problems;
  const auto requests = RandomData::ReadRequests(table, problems);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].LevelID, 7);
  EXPECT_EQ(requests[0].Width, 12);
  EXPECT_EQ(requests[0].Amount, 144);
  EXPECT_EQ(requests[0].Symmetry, 3);
  EXPECT_FLOAT_EQ(requests[0].Percent_stick, 60);
  EXPECT_EQ(requests[1].LevelID, 13);
  const std::vector<std::string> want = {
      "line 3: an empty row; skipped",
      "line 4: Layer is not a number: 'three'; skipped",
      "line 5: Layer must be 1 to 11, not 0; Amount must be 2 to 96, not 144; skipped",
      "line 6: Amount is empty; skipped",
      "line 7: Width must be 1 to 50, not 60; skipped",
      "line 8: Symmetry must be 0 to 3, not 4; skipped",
      "line 10: LevelID 7 is the request of line 2 already; skipped",
  };
  EXPECT_EQ(problems, want);
}

TEST(RequestTable, WithoutARequiredColumnGivesNoRequest) {
  std::vector<std::string> problems;
  EXPECT_TRUE(RandomData::ReadRequests("LevelID\tWidth\tHeight\tLayer\n1\t2\t2\t1\n", problems).empty());
  EXPECT_EQ(problems, (std::vector<std::string>{"the table has no column Amount"}));
}

}  // namespace
