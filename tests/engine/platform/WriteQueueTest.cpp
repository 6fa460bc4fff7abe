// Writes kept off the frame: they land in the order asked, a burst to one
// file costs one write, and a write that fails says so.
#include "engine/platform/WriteQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using engine::platform::RemoveFileLater;
using engine::platform::WaitForWrites;
using engine::platform::WriteFileLater;
using testing_support::ReadAll;
using testing_support::TempDir;

TEST(WriteQueue, WritesAndRemovalsLandInTheOrderAsked) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "-" removes, anything else is written
    const char* expected;            // nullptr: no file
  };
  const Case cases[] = {
      {"one write", {"a"}, "a"},
      {"write then remove", {"a", "-"}, nullptr},
      {"remove then write", {"-", "b"}, "b"},
      {"newest of a burst", {"a", "b", "c"}, "c"},
      {"removal between writes", {"a", "-", "b", "-"}, nullptr},
      {"write after the last removal", {"a", "-", "b"}, "b"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir / "kept.json";
    for (const std::string& step : c.steps) {
      if (step == "-")
        RemoveFileLater(file);
      else
        WriteFileLater(file, step);
    }
    WaitForWrites();
    if (c.expected)
      EXPECT_EQ(ReadAll(file), c.expected) << c.name;
    else
      EXPECT_FALSE(fs::exists(file)) << c.name;
  }
}

TEST(WriteQueue, ABurstWhileTheDiskIsBusyCostsOneWrite) {
  TempDir dir;
  const fs::path busy = dir / "busy", file = dir / "kept.json";
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The writer is held inside the first write's answer while the burst comes.
  WriteFileLater(busy, "x", [released](bool) { released.wait(); });
  std::atomic<int> written{0};
  std::string last;
  for (int move = 1; move <= 10; ++move) {
    last = "move " + std::to_string(move);
    WriteFileLater(file, last, [&written](bool ok) { written += ok; });
  }
  release.set_value();
  WaitForWrites();
  EXPECT_EQ(written.load(), 1);
  EXPECT_EQ(ReadAll(file), last);
}

TEST(WriteQueue, AWriteThatCannotBeMadeSaysSo) {
  TempDir dir;
  testing_support::WriteAll(dir / "plain", "a file, not a folder");
  std::atomic<int> answers{0}, failures{0};
  WriteFileLater(dir / "plain" / "kept.json", "x", [&](bool ok) {
    ++answers;
    failures += !ok;
  });
  WaitForWrites();
  EXPECT_EQ(answers.load(), 1);
  EXPECT_EQ(failures.load(), 1);
}

}  // namespace
