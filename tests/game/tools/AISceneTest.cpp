// The automatic player's scene as a level designer uses it: type a level
// and a number of games, press Start, watch the board under the panel and
// read both result lines; Tools leads to the level editor when the build
// has one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/MediaRuntime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/play/GameControl.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "game/services/Analytics.h"
#include "game/tools/ai/AIManager.h"
#include "game/tools/ai/AIScene.h"
#include "game/view/GameViewManager.h"
#include "tests/support/TempDir.h"

namespace {

class AIScene : public testing_support::PersistentDataTest {
 protected:
  void SetUp() override {
    PersistentDataTest::SetUp();
    BeforeScene();
    app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
    engine::MediaOptions media;
    media.display.width = 270;
    media.display.height = 480;
    ASSERT_TRUE(engine::AttachMedia(*app_, media));
    ai_scene::RegisterAIScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene("AI"));
    app_->RunFrames(2);
    ai_ = engine::FindObjectOfType<AIManager>();
    ASSERT_NE(ai_, nullptr);
  }
  void TearDown() override {
    engine::DetachMedia(*app_);
    app_.reset();
    PersistentDataTest::TearDown();
  }

  virtual void BeforeScene() {}

  template <class T>
  T* Named(const std::string& name) {
    for (T* c : engine::FindObjectsOfType<T>())
      if (c->gameObject()->name() == name) return c;
    ADD_FAILURE() << "no " << name << " in the scene";
    return nullptr;
  }
  // The text shown by the text object `name`.
  std::string Shown(const std::string& name) {
    auto* t = Named<engine::ui::Text>(name);
    return t ? t->text() : "";
  }
  void Press(const std::string& label) {
    for (auto* b : engine::FindObjectsOfType<engine::ui::Button>())
      if (b->label() == label) return b->Click();
    ADD_FAILURE() << "no button " << label;
  }
  void Type(const std::string& input, const std::string& text) {
    auto* box = Named<engine::ui::TextInput>(input);
    ASSERT_NE(box, nullptr);
    box->SetText(text);
  }
  // Frames a run of `games` may take: at the slider's full speed a game takes
  // little more than the frame of its load, the first load a few more to
  // read the chapter's pack, so a game that never ends fails the test at
  // once instead of running into the time-out.
  static int64_t FramesFor(int games) { return 3 * int64_t(games) + 30; }
  void RunToEnd(int games) {
    ASSERT_TRUE(app_->RunUntil([this] { return !ai_->running(); }, FramesFor(games)))
        << "the games did not end";
  }

  std::unique_ptr<engine::App> app_;
  engine::LogCapture log_;
  AIManager* ai_ = nullptr;
};

TEST_F(AIScene, StartPlaysBothBatchesAndTheLinesShowOnScreen) {
  EXPECT_EQ(Named<engine::ui::TextInput>("ipLevel")->text(), "5000")
      << "the first level is offered";
  Type("ipLevel", "5001");
  Type("RunCount", "6");
  int boards = 0;
  size_t mostViews = 0;
  GameControl::Instance()->InitMap.Add([&](int, const CardList&) { ++boards; });
  Press("Start");
  ASSERT_TRUE(ai_->running());
  ASSERT_TRUE(app_->RunUntil(
      [&] {
        if (auto* view = engine::FindObjectOfType<GameViewManager>())
          mostViews = std::max(mostViews, view->cardViews.size());
        return !ai_->running();
      },
      FramesFor(12)))
      << "the games did not end";
  app_->RunFrames(1);
  EXPECT_GE(boards, 12) << "six games a batch, each on a fresh board";
  EXPECT_EQ(mostViews, 16u) << "the board view showed the level's 16 tiles";
  EXPECT_EQ(Shown("txtRunCount"), "Runing : 6/6");
  for (const char* line : {"winLose", "txtWinLoseMediumLevel"}) {
    EXPECT_EQ(Shown(line),
              line == std::string("winLose") ? ai_->winLose : ai_->txtWinLoseMediumLevel);
    EXPECT_EQ(Shown(line).rfind("Win/Lose: ", 0), 0u) << Shown(line);
    EXPECT_NE(Shown(line).find("%"), std::string::npos)
        << "the batch's final line: " << Shown(line);
  }
  EXPECT_TRUE(log_.Contains("Load map: 5001  Sunrise")) << "loaded from the level's chapter";
}

TEST_F(AIScene, TheControlsFeedTheAutomaticPlayer) {
  struct Case {
    float slider;
    std::string level, games;
  };
  for (const Case& c :
       {Case{0.25f, "5269", "40"}, Case{0.0f, "abc", ""}, Case{1.0f, "5000", "3"}}) {
    Named<engine::ui::Slider>("speed")->SetValue(c.slider);
    Type("ipLevel", c.level);
    Type("RunCount", c.games);
    app_->RunFrames(1);
    EXPECT_FLOAT_EQ(ai_->speed, c.slider);
    EXPECT_EQ(ai_->ipLevel, c.level);
    EXPECT_EQ(ai_->RunCount, c.games);
  }
  EXPECT_EQ(Shown("SpeedValue"), "1.00");
}

TEST_F(AIScene, ABadLevelStartsNothing) {
  Type("ipLevel", "fifty");
  Press("Start");
  app_->RunFrames(3);
  EXPECT_FALSE(ai_->running());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "level id is not a number: fifty"));
  EXPECT_EQ(Shown("winLose"), "");
}

TEST_F(AIScene, TheBoardLiesInTheBandUnderThePanel) {
  // The panel covers the top 760 of the 1920 canvas units.
  const float panelBottom = 760.0f / 1920.0f * 480.0f;
  for (const char* level : {"5011", "5269"}) {
    Type("ipLevel", level);
    Type("RunCount", "1");
    float top = 0, bottom = 0;
    bool seen = false;
    // Subscribed after the scene's own handlers: the board is framed by now.
    auto token = GameControl::Instance()->InitMap.Add([&](int, const CardList&) {
      auto* view = engine::FindObjectOfType<GameViewManager>();
      engine::Camera* cam = view->camera();
      const auto& b = view->targetBounds;
      const float h = b.size.y - view->Margin.y;
      top = cam->WorldToScreenPoint({b.center.x, b.center.y + h / 2, 0}).y;
      bottom = cam->WorldToScreenPoint({b.center.x, b.center.y - h / 2, 0}).y;
      seen = true;
    });
    Press("Start");
    RunToEnd(2);  // one game a batch
    GameControl::Instance()->InitMap.Remove(token);
    ASSERT_TRUE(seen) << level;
    EXPECT_GT(top, panelBottom) << level << ": the board starts below the panel";
    EXPECT_LT(bottom, 480.0f) << level << ": and ends on the screen";
    EXPECT_GT(bottom - top, 0.3f * (480.0f - panelBottom))
        << level << ": and fills a good part of the band";
  }
}

// A player's folder with records of their own: level 5000 cleared in
// 1.00 s with three stars, preference keys, analytics lines.
class AISceneInAPlayersFolder : public AIScene {
 protected:
  void BeforeScene() override {
    for (const auto& [name, bytes] : kFiles) testing_support::WriteAll(data_ / name, bytes);
  }
  const std::vector<std::pair<std::string, std::string>> kFiles = {
      {"playerData",
       R"({"CurrentMusicBG":2,"CurrentTileSet":4,"CurrentBackround":1,"isMusicOn":true,)"
       R"("isAudioOn":false,"ListChapter":[{"ChapterId":1,"isCompleted":false,)"
       R"("lastMapPlayed":5001}],"listLevel":[{"MapId":5000,"Time":1.0,"Star":3}]})"},
      {"prefs.json", R"({"ints":{"DoneTutorial":1,"KEY_LEVEL_UNLOCKED":1,"PLAY_NEXT_MAP":5001},)"
                     R"("floats":{},"strings":{}})"},
      {"analytics.jsonl", "{\"time\":1700000000,\"event\":\"level_end\",\"params\":{}}\n"},
  };
};

TEST_F(AISceneInAPlayersFolder, BatchesLeaveThePlayersRecordsAsTheyWere) {
  Type("ipLevel", "5000");
  Type("RunCount", "3");
  int boards = 0;
  GameControl::Instance()->InitMap.Add([&](int, const CardList&) { ++boards; });
  Press("Start");
  RunToEnd(6);  // two batches of three
  ASSERT_GE(boards, 6) << "both batches played";
  // And once the scene is left, the player's own records are the ones in use.
  engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene) {});
  ASSERT_TRUE(engine::SceneManager::LoadScene("Elsewhere"));
  app_->RunFrames(2);
  for (const auto& [name, bytes] : kFiles)
    EXPECT_EQ(testing_support::ReadAll(data_ / name), bytes) << name << " was changed";
  auto level = PlayerServices::Instance()->GetLevelModel(5000);
  ASSERT_NE(level, nullptr);
  EXPECT_FLOAT_EQ(level->Time, 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("PLAY_NEXT_MAP"), 5001);
  EXPECT_TRUE(Analytics::FileOutput());
}

TEST_F(AIScene, ToolsWithoutTheLevelEditorLogsAndStays) {
  int toolMaps = 0;
  GameControl::Instance()->LoadToolMap.Add([&](int) { ++toolMaps; });
  Press("Tools");
  app_->RunFor(1.0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Scene 'Tools' couldn't be loaded"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "AI");
  EXPECT_EQ(toolMaps, 0) << "no layout is asked of a scene that never opened";
  EXPECT_NE(engine::FindObjectOfType<AIManager>(), nullptr);
}

TEST_F(AIScene, ToolsOpensTheLevelEditorWithTheLastEditedLevel) {
  engine::SceneManager::RegisterScene("Tools", [](engine::Scene) {});
  GameControl::Instance()->lastEditMap = 5001;
  int asked = 0;
  GameControl::Instance()->LoadToolMap.Add([&](int id) { asked = id; });
  Press("Tools");
  app_->RunFor(0.6);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Tools");
  EXPECT_EQ(asked, 5001);
  EXPECT_EQ(engine::FindObjectOfType<AIManager>(), nullptr)
      << "the automatic player left with its scene";
}

}  // namespace
