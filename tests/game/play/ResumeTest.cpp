// The level in play kept beside the player file: written at each change,
// continued after the process is gone (a new world on the same folder, no
// quit path run) with its board, clock, stars and undo stack; removed when
// the level ends; a bad save moved aside. The same deal played again. Won
// and lost games counted in the statistics.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/serial/Json.h"
#include "game/play/LevelSave.h"
#include "game/progress/PlayerStatistics.h"
#include "tests/game/play/PlayFixture.h"

namespace play_test {
namespace {
namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

// Faces by tile id, and which tiles are removed.
std::vector<int> Faces(const CardList& tiles) {
  std::vector<int> out(tiles.size());
  for (const auto& c : tiles) out.at(size_t(c->uniqueId)) = c->index;
  return out;
}
std::vector<int> Removed(const CardList& tiles) {
  std::vector<int> out;
  for (const auto& c : tiles)
    if (c->isRemoved) out.push_back(c->uniqueId);
  std::sort(out.begin(), out.end());
  return out;
}

class Resume : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    UseChapters(kChapters, 1);
    AddLayout(9001, kFourApart);
    AddLayout(9003, kTwoTowers);
  }

  // The process ends with no quit path; a new one starts on the same folder.
  void Restart() {
    events_.reset();
    app_.reset();
    app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
    AnalyticsReady();
    events_ = std::make_unique<EventLog>(control());
    UseChapters(kChapters, 1);
  }

  bool Resumed() {
    const int before = events_->Count("InitMap(");
    if (!control().NotifyResumeLevel()) return false;
    return app_->RunUntil([&] { return events_->Count("InitMap(") > before; }, 60);
  }

  // Level 9003 part played: one match, a hint, 2.5 s on the clock, paused.
  void PlayPartOfTowers() {
    LoadLevel(9003);
    BoardShown();
    SetFaces({1, 2, 3, 1, 3, 2});
    Advance(3);  // the clock waits for the first tap
    control().NotifyCardClick(0);
    Advance(1.5);
    control().NotifyCardClick(3);
    control().NotifyHint_Click();
    Advance(1);
    control().NotifyPause();
  }

  SavedLevel Kept() {
    std::string why;
    auto kept = LevelSave::Parse(ReadAll(LevelSave::FilePath()), why);
    EXPECT_TRUE(kept) << why;
    return kept.value_or(SavedLevel{});
  }
  const GameStatistics* Stats(int mapId) {
    return PlayerStatistics::Instance()->record().Level(mapId);
  }
};

TEST_F(Resume, EachChangeIsKeptAndAContinueBringsItAllBack) {
  LoadLevel(9003);
  BoardShown();
  EXPECT_FALSE(LevelSave::Exists()) << "an untouched level is no game yet";
  SetFaces({1, 2, 3, 1, 3, 2});
  Advance(3);
  control().NotifyCardClick(0);
  Advance(1.5);
  control().NotifyCardClick(3);
  for (const TileState& t : Kept().board.tiles) EXPECT_EQ(t.removed, t.id == 0 || t.id == 3);
  EXPECT_EQ(Kept().board.undo, (std::vector<int>{0, 3}));
  control().NotifyHint_Click();
  EXPECT_EQ(Kept().stars, 2);
  Advance(1);
  control().NotifyPause();
  EXPECT_FLOAT_EQ(Kept().time, 2.5f);
  const std::vector<int> faces = Faces(control().GetListCard());

  Restart();
  ASSERT_TRUE(Resumed());
  EXPECT_TRUE(log_.Contains("Resume map: 9003"));
  EXPECT_EQ(Faces(control().GetListCard()), faces);
  EXPECT_EQ(Removed(control().GetListCard()), (std::vector<int>{0, 3}));
  EXPECT_EQ(control().GetCurrentStar(), 2);
  EXPECT_FLOAT_EQ(control().GetTimePlayed(), 2.5f) << "shown at once, held";
  BoardShown();  // the board's opening does not reset the kept clock
  EXPECT_FLOAT_EQ(control().GetTimePlayed(), 2.5f);
  control().NotifyCardClick(1);
  Advance(2);
  EXPECT_FLOAT_EQ(control().GetTimePlayed(), 4.0f) << "and it runs on from the first tap";

  control().NotifyHint_Click();
  EXPECT_EQ(control().GetCurrentStar(), 2) << "the hint was used before the kill";
  events_->Clear();
  control().NotifyUndo_Click();
  EXPECT_TRUE(events_->Has("OnUndo(3,0)")) << "the undo stack came back";
  EXPECT_EQ(control().GetCurrentStar(), 1);
}

TEST_F(Resume, AKillDuringAnAutomaticShuffleContinuesWithAPlayableBoard) {
  // Six in a row: once the ends go, the two now free differ.
  AddLayout(9002, {{0, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}, {6, 0, 0, 0}, {8, 0, 0, 0},
                   {10, 0, 0, 0}});
  LoadLevel(9002);
  BoardShown();
  SetFaces({1, 2, 2, 3, 3, 1});
  control().NotifyCardClick(0);
  control().NotifyCardClick(5);
  ASSERT_TRUE(events_->Has("ClearMapShuffle(true)"));
  Restart();  // killed before the tiles were dealt again
  ASSERT_TRUE(Resumed());
  EXPECT_GE(control().GetHint().size(), 2u);
}

enum class Ending { Cleared, Home, Restart, NotContinued };
struct EndCase {
  const char* story;
  Ending end;
  bool won;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.story; }

class LevelEnd : public Resume, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LevelEnd, RemovesTheSaveAndCountsTheGame) {
  LoadLevel(9001);
  BoardShown();
  SetFaces({1, 1, 2, 2});
  control().NotifyCardClick(0);
  control().NotifyCardClick(1);
  ASSERT_TRUE(LevelSave::Exists());
  switch (GetParam().end) {
    case Ending::Cleared:
      control().NotifyCardClick(2);
      control().NotifyCardClick(3);
      break;
    case Ending::Home:
      control().NotifyHome_Click();
      break;
    case Ending::Restart:
      control().NotifyRestart(false);
      LoadLevel(9001);
      break;
    case Ending::NotContinued:
      Restart();
      LoadLevel(9003);
      break;
  }
  EXPECT_FALSE(LevelSave::Exists());
  const GameStatistics* s = Stats(9001);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->played, 1);
  EXPECT_EQ(s->won, GetParam().won ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, LevelEnd,
                         ::testing::Values(EndCase{"cleared", Ending::Cleared, true},
                                           EndCase{"home", Ending::Home, false},
                                           EndCase{"restart", Ending::Restart, false},
                                           EndCase{"not continued after a kill",
                                                   Ending::NotContinued, false}),
                         [](const auto& info) {
                           std::string name = info.param.story;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// The process is killed (SIGKILL) at a random moment of play (matches,
// undos, hints, shuffles, pauses), again and again: the kept file is always
// whole, and a continue restores exactly what it holds.
TEST_F(Resume, KilledAtARandomMoveItContinuesAsKept) {
  std::vector<Slot> apart;
  for (int i = 0; i < 16; ++i) apart.push_back({4 * i, 0, 0, 0});
  AddLayout(9002, apart);
  LoadLevel(9002);
  BoardShown();
  const auto firstPair = control().GetHint();
  ASSERT_GE(firstPair.size(), 2u);
  control().NotifyCardClick(firstPair[0]);
  control().NotifyCardClick(firstPair[1]);

  std::mt19937 random(20);
  constexpr int kKills = 50;
  for (int round = 0; round < kKills; ++round) {
    int moved[2];
    ASSERT_EQ(pipe(moved), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Plays on for ever (undoing near the end), each move kept; says
      // when the first one is.
      for (bool told = false;; told = true) {
        Advance(0.25);
        const auto pairs = control().GetHint();
        if (pairs.size() >= 2 && !(model().GetCardAvailableCount() <= 4 && pairs.size() <= 2)) {
          control().NotifyCardClick(pairs[0]);
          control().NotifyCardClick(pairs[1]);
        } else {
          control().NotifyUndo_Click();
        }
        if (random() % 3 == 0) control().NotifyPause();
        if (random() % 7 == 0) control().NotifyHint_Click();
        if (random() % 11 == 0) {
          control().NotifyShuffle_Click();
          control().NotifyRandomShuffle();
          control().NotifyAnimShuffleComplete();
        }
        if (!told && write(moved[1], "m", 1) != 1) _exit(1);
      }
    }
    char byte;
    ASSERT_EQ(read(moved[0], &byte, 1), 1);
    close(moved[0]);
    close(moved[1]);
    usleep(useconds_t(random() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << round;

    std::string why;
    const auto kept = LevelSave::Parse(ReadAll(LevelSave::FilePath()), why);
    ASSERT_TRUE(kept) << "kill " << round << ": " << why;
    ASSERT_TRUE(Resumed()) << "kill " << round;
    EXPECT_EQ(BoardState::Capture(model()), kept->board) << "kill " << round;
    EXPECT_FLOAT_EQ(control().GetTimePlayed(), kept->time) << "kill " << round;
    EXPECT_EQ(control().GetCurrentStar(), kept->stars) << "kill " << round;
    EXPECT_EQ(control().wasUsedHint, kept->usedHint) << "kill " << round;
    EXPECT_EQ(control().wasUsedUndo, kept->usedUndo) << "kill " << round;
    EXPECT_EQ(control().wasUsedShuffle, kept->usedShuffle) << "kill " << round;
    BoardShown();
  }
}

struct BadSave {
  const char* story;
  const char* text;  // nullptr: a folder in its place
};
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.story; }

class UnreadableSave : public Resume, public ::testing::WithParamInterface<BadSave> {};

TEST_P(UnreadableSave, IsMovedAsideWithAWarning) {
  const fs::path path = LevelSave::FilePath();
  if (GetParam().text)
    WriteAll(path, GetParam().text);
  else
    fs::create_directories(path / "x");
  EXPECT_FALSE(control().NotifyResumeLevel());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(fs::path(path.string() + ".bad")));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Saved level "));
  LoadLevel(9001);  // and play goes on
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableSave,
    ::testing::Values(BadSave{"empty", ""}, BadSave{"cut short", R"({"MapId":9003,"board":{"ti)"},
                      BadSave{"wrong type", R"({"MapId":"9003"})"},
                      BadSave{"no board", R"({"MapId":9003,"time":1.0,"stars":3})"},
                      BadSave{"clock not a time",
                              R"({"MapId":9003,"time":-4.0,"stars":3,"board":{"tiles":[{}]},)"
                              R"("deal":{"tiles":[{}]}})"},
                      BadSave{"a folder", nullptr}),
    [](const auto& info) {
      std::string name = info.param.story;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(Resume, ASaveThatDoesNotFitItsLayoutGivesAFreshDeal) {
  PlayPartOfTowers();
  SavedLevel kept = Kept();
  kept.board.undo = {0};  // a removed tile without its partner on the stack
  WriteAll(LevelSave::FilePath(), engine::serial::ToJson(kept));
  Restart();
  ASSERT_TRUE(Resumed());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "does not fit level 9003"));
  EXPECT_TRUE(Removed(control().GetListCard()).empty());
  EXPECT_EQ(control().GetCurrentStar(), 3);
}

TEST_F(Resume, ReplayingTheDealGivesTheSameFacesOnTheSameSlots) {
  LoadLevel(9003);
  BoardShown();
  const std::vector<int> dealt = Faces(control().GetListCard());
  const auto pairs = control().GetHint();
  ASSERT_GE(pairs.size(), 2u);
  control().NotifyCardClick(pairs[0]);
  control().NotifyCardClick(pairs[1]);
  control().NotifyShuffle_Click();  // new faces for the rest
  control().NotifyRandomShuffle();
  control().NotifyAnimShuffleComplete();

  const int before = events_->Count("InitMap(");
  control().NotifyReplayDeal();
  ASSERT_TRUE(app_->RunUntil([&] { return events_->Count("InitMap(") > before; }, 60));
  EXPECT_EQ(Faces(control().GetListCard()), dealt);
  EXPECT_TRUE(Removed(control().GetListCard()).empty());
  EXPECT_EQ(control().GetCurrentStar(), 3);
  EXPECT_EQ(Stats(9003)->played, 1) << "the game left for the replay is lost";

  // Still the same deal after a kill in the replay.
  control().NotifyCardClick(pairs[0]);
  control().NotifyCardClick(pairs[1]);
  Restart();
  ASSERT_TRUE(Resumed());
  EXPECT_EQ(Kept().deal.tiles.size(), dealt.size());
  const int again = events_->Count("InitMap(");
  control().NotifyReplayDeal();
  ASSERT_TRUE(app_->RunUntil([&] { return events_->Count("InitMap(") > again; }, 60));
  EXPECT_EQ(Faces(control().GetListCard()), dealt);
}

TEST_F(Resume, ThePlayerFileKeepsItsFormat) {
  LoadLevel(9001);
  BoardShown();
  SetFaces({1, 1, 2, 2});
  const bool hadFile = fs::exists(data_.path() / "playerData");
  const std::string before = hadFile ? PlayerFileText() : "";
  control().NotifyCardClick(0);
  control().NotifyCardClick(1);
  ASSERT_TRUE(LevelSave::Exists());
  EXPECT_EQ(fs::exists(data_.path() / "playerData"), hadFile);
  if (hadFile) {
    EXPECT_EQ(PlayerFileText(), before) << "a kept move is not a player-file write";
  }
  Advance(2);
  control().NotifyCardClick(2);
  control().NotifyCardClick(3);
  EXPECT_EQ(PlayerFileText(),
            R"({"CurrentMusicBG":1,"CurrentTileSet":3,"CurrentBackround":0,"isMusicOn":true,)"
            R"("isAudioOn":true,"ListChapter":[{"ChapterId":1,"isCompleted":false,"lastMapPlayed":5}],)"
            R"("listLevel":[{"MapId":9001,"Time":2.0,"Star":3}]})");
}

}  // namespace
}  // namespace play_test
