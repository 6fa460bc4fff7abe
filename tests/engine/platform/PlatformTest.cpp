// Files of the persistent folder: atomic writes, the temporaries that killed
// runs leave behind, files kept in bounds by rotation, and files kept open
// for appending.
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using engine::platform::AppendFile;
using engine::platform::RemoveStaleTemporaries;
using engine::platform::RotateFile;
using engine::platform::TemporaryPathFor;
using engine::platform::WriteFileAtomic;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

// The id of a process that has ended (its parent reaped it).
long EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return long(child);
}

TEST(AtomicWrite, AnEmptyBodyWritesAnEmptyFileAndLeavesNoTemporary) {
  TempDir dir;
  const fs::path file = dir / "empty";
  // A view with no buffer at all, as an empty download hands over.
  ASSERT_TRUE(WriteFileAtomic(file, std::string_view()));
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_FALSE(fs::exists(TemporaryPathFor(file)));
}

TEST(AtomicWrite, TheTemporaryIsNamedAfterTheTargetAndThisProcess) {
  EXPECT_EQ(TemporaryPathFor("/d/playerData").string(),
            "/d/playerData.tmp" + std::to_string(::getpid()));
}

TEST(StaleTemporaries, OnlyOursOfEndedRunsAreRemoved) {
  TempDir dir;
  const std::string dead = std::to_string(EndedProcessId());
  const std::string alive = std::to_string(long(::getppid()));
  const std::string self = std::to_string(long(::getpid()));
  struct Case {
    const char* story;
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"the player file of a killed run", "playerData.tmp" + dead, true},
      {"the preferences of a killed run", "prefs.json.tmp" + dead, true},
      {"a download cache entry of a killed run", "DownloadCache/0123/abc.tmp" + dead, true},
      {"a write of a run still going", "prefs.json.tmp" + alive, false},
      {"this run's own write", "playerData.tmp" + self, false},
      {"no process id", "notes.tmp", false},
      {"not a process id", "notes.tmpx1", false},
      {"another kind of file", "playerData", false},
      {"a pack download being unpacked", "0123.c.temp", false},
  };
  for (const auto& c : cases) WriteAll(dir / c.name, "x");
  fs::create_directories(dir / ("folder.tmp" + dead));
  // A file of ours from before this run started carries our id by chance.
  WriteAll(dir / ("old.tmp" + self), "x");
  fs::last_write_time(dir / ("old.tmp" + self),
                      fs::file_time_type::clock::now() - std::chrono::hours(1));

  EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 4);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.story;
  EXPECT_FALSE(fs::exists(dir / ("old.tmp" + self))) << "a reused process id";
  EXPECT_TRUE(fs::is_directory(dir / ("folder.tmp" + dead))) << "only regular files";
  EXPECT_EQ(RemoveStaleTemporaries(dir / "missing"), 0);
}

TEST(StaleTemporaries, LinksAreNeitherFollowedNorRemoved) {
  TempDir dir, outside;
  const std::string dead = std::to_string(EndedProcessId());
  WriteAll(outside / ("theirs.tmp" + dead), "x");
  fs::create_directory_symlink(outside.path(), dir / "elsewhere");
  fs::create_symlink(outside / ("theirs.tmp" + dead), dir / ("link.tmp" + dead));
  EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 0);
  EXPECT_TRUE(fs::exists(outside / ("theirs.tmp" + dead)));
  EXPECT_TRUE(fs::is_symlink(dir / ("link.tmp" + dead)));
}

TEST(Rotation, AFileAtItsLimitMovesToDotOneReplacingTheOlderOne) {
  TempDir dir;
  const fs::path log = dir / "mahjong.log";
  WriteAll(log, "12345");
  WriteAll(dir / "mahjong.log.1", "oldest");
  EXPECT_FALSE(RotateFile(log, 6)) << "under the limit";
  EXPECT_EQ(ReadAll(log), "12345");
  EXPECT_TRUE(RotateFile(log, 5));
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(ReadAll(dir / "mahjong.log.1"), "12345");
  EXPECT_FALSE(RotateFile(log, 5)) << "no file, nothing to do";
}

// The file stays open between appends; whatever happens to it in between,
// the next line lands in the file the path names, none in a lost one.
TEST(AppendFile, EachLineLandsInTheFileThePathNamesNow) {
  struct Case {
    const char* story;
    std::function<void(const fs::path& file, const fs::path& other)> meanwhile;
    std::string expectFile, expectOther;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}, "a\nb\n", ""},
      {"deleted", [](const fs::path& f, const fs::path&) { fs::remove(f); }, "b\n", ""},
      {"moved away", [](const fs::path& f, const fs::path& o) { fs::rename(f, o); }, "b\n", "a\n"},
      {"replaced",
       [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         WriteAll(f, "new\n");
       },
       "new\nb\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    TempDir dir;
    const fs::path file = dir / "events.jsonl", other = dir / "elsewhere";
    AppendFile out;
    ASSERT_TRUE(out.Append(file, "a\n", 1000));
    c.meanwhile(file, other);
    ASSERT_TRUE(out.Append(file, "b\n", 1000));
    EXPECT_EQ(ReadAll(file), c.expectFile);
    EXPECT_EQ(fs::exists(other) ? ReadAll(other) : "", c.expectOther);
  }
}

TEST(AppendFile, AtItsLimitTheFileRotatesAndAnotherPathIsOpenedAnew) {
  TempDir dir;
  const fs::path file = dir / "events.jsonl";
  AppendFile out;
  ASSERT_TRUE(out.Append(file, "1234\n", 5));
  ASSERT_TRUE(out.Append(file, "5\n", 5));
  EXPECT_EQ(ReadAll(file.string() + ".1"), "1234\n");
  EXPECT_EQ(ReadAll(file), "5\n");
  ASSERT_TRUE(out.Append(dir / "other.jsonl", "x\n", 5));
  EXPECT_EQ(ReadAll(dir / "other.jsonl"), "x\n");
  EXPECT_EQ(ReadAll(file), "5\n");
  EXPECT_FALSE(out.Append(dir / "no-such-folder" / "f", "y\n", 5)) << "a failure is told";
}

}  // namespace
