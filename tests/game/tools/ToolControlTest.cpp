// The level editor as a designer uses it: slots added and removed on the
// grid layer by layer, the board kept from them, support marks, steps and
// their sliders, mirrors, saving and loading back, the step table, undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/MediaRuntime.h"
#include "game/board/GameModel.h"
#include "game/play/GameControl.h"
#include "game/tools/editor/ToolControl.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class Editor : public testing_support::PersistentDataTest {
 protected:
  void SetUp() override {
    PersistentDataTest::SetUp();
    GameModel::SetLayoutsDir(layouts_.path());
    app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
    engine::MediaOptions media;
    media.display.width = 90;
    media.display.height = 160;
    ASSERT_TRUE(engine::AttachMedia(*app_, media));
    tool_ = engine::GameObject::Create("ToolControl")->AddComponent<ToolControl>();
    app_->RunFrames(1);
  }
  void TearDown() override {
    engine::DetachMedia(*app_);
    app_.reset();
    GameModel::SetLayoutsDir({});
    PersistentDataTest::TearDown();
  }

  // Adds slots by clicking the grid on `layer` in add mode.
  void AddOn(int layer, const std::vector<Vector2Int>& cells) {
    tool_->SetStateAdd(true);
    tool_->SetLayerSlider((float(layer) + 0.5f) / ToolControl::MAX_LAYER);
    for (Vector2Int c : cells) tool_->OnClickGrid(c);
  }
  // The slots as a sorted set: the step simulation reorders them.
  std::vector<Vector3Int> Slots() const {
    std::vector<Vector3Int> s;
    for (const auto& p : tool_->positions) s.push_back(p);
    std::sort(s.begin(), s.end(), [](Vector3Int a, Vector3Int b) {
      return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
    });
    return s;
  }
  const ToolCardView& ViewAt(Vector3Int p) const {
    for (const auto& [key, v] : tool_->cardViews)
      if (v.pos == p) return v;
    static ToolCardView none;
    ADD_FAILURE() << "no view at " << p.x << "," << p.y << "," << p.z;
    return none;
  }
  fs::path LayoutFile(int id) const { return layouts_ / ("map_" + std::to_string(id) + ".json"); }
  void WriteLayout(int id, const std::vector<MapPosition>& slots, std::vector<int> percents) {
    MapData m;
    m.MapId = id;
    m.Positions = slots;
    m.ViewUnlockPercents = std::move(percents);
    testing_support::WriteAll(LayoutFile(id), m.ToJson());
  }
  void RunTable() {
    ASSERT_TRUE(app_->RunUntil([this] { return !tool_->busy(); }, 600));
  }

  testing_support::TempDir layouts_;
  std::unique_ptr<engine::App> app_;
  engine::LogCapture log_;
  ToolControl* tool_ = nullptr;
};

// Editing ------------------------------------------------------------------------------

TEST_F(Editor, StartsOnAllLayersAndTheFirstClickSwitchesToLayerZero) {
  EXPECT_EQ(tool_->currentLayer, ToolControl::MAX_LAYER);
  EXPECT_EQ(ToolControl::api, tool_);
  EXPECT_TRUE(GameControl::IsToolEditing);
  tool_->OnClickGrid({3, 3});
  EXPECT_TRUE(tool_->positions.empty()) << "nothing is added outside add mode";
  tool_->SetAdd();
  tool_->OnClickGrid({3, 3});
  EXPECT_EQ(tool_->currentLayer, 0);
  EXPECT_EQ(tool_->txtLayer, "Layer: 0");
  EXPECT_EQ(Slots(), (std::vector<Vector3Int>{{3, 3, 0}}));
  EXPECT_TRUE(tool_->dirty);
  EXPECT_TRUE(log_.Contains("Click on grid 11"));
}

TEST_F(Editor, SlotsOnSeveralLayersKeepABoardWhileTheCountIsEven) {
  AddOn(0, {{0, 0}, {2, 0}});
  ASSERT_NE(tool_->broad, nullptr);
  AddOn(1, {{1, 0}});
  EXPECT_EQ(tool_->broad, nullptr) << "three slots: no board";
  EXPECT_EQ(tool_->cardViews.size(), 3u);
  EXPECT_NE(tool_->status.find("Tiles: 3 (odd)"), std::string::npos) << tool_->status;
  AddOn(0, {{6, 0}});
  ASSERT_NE(tool_->broad, nullptr);
  EXPECT_EQ(tool_->broad->listCard.size(), 4u);
  EXPECT_EQ(tool_->status, "Tiles: 4 (even) | no faults");
  EXPECT_FALSE(ViewAt({0, 0, 0}).canClick) << "the raised tile covers it";
  EXPECT_TRUE(ViewAt({1, 0, 1}).canClick);
  EXPECT_EQ(ViewAt({0, 0, 0}).color.a, 1.0f) << "layer 0 is edited";
  EXPECT_FLOAT_EQ(ViewAt({1, 0, 1}).color.a, 0.1f) << "other layers are faint";
  EXPECT_FALSE(ViewAt({1, 0, 1}).colliderOn());
}

TEST_F(Editor, RemovingASlotRemovesEverySlotAtThatPlace) {
  AddOn(0, {{0, 0}, {4, 0}, {4, 0}, {8, 0}});
  tool_->OnCardViewClick({4, 0, 0});
  EXPECT_EQ(tool_->positions.size(), 4u) << "nothing is removed outside remove mode";
  tool_->Delete();
  tool_->OnCardViewClick({4, 0, 0});
  EXPECT_EQ(Slots(), (std::vector<Vector3Int>{{0, 0, 0}, {8, 0, 0}}));
  EXPECT_TRUE(log_.Contains("positions 2"));
}

TEST_F(Editor, UndoAndRedoWalkThroughTheEdits) {
  AddOn(0, {{0, 0}, {2, 0}});
  tool_->Delete();
  tool_->OnCardViewClick({0, 0, 0});
  ASSERT_EQ(Slots(), (std::vector<Vector3Int>{{2, 0, 0}}));
  ASSERT_TRUE(tool_->Undo());
  EXPECT_EQ(tool_->positions.size(), 2u);
  ASSERT_TRUE(tool_->Undo());
  ASSERT_TRUE(tool_->Undo());
  EXPECT_TRUE(tool_->positions.empty());
  EXPECT_FALSE(tool_->Undo());
  ASSERT_TRUE(tool_->Redo());
  EXPECT_EQ(Slots(), (std::vector<Vector3Int>{{0, 0, 0}}));
  tool_->SetStateAdd(true);
  tool_->OnClickGrid({5, 5});
  EXPECT_FALSE(tool_->canRedo()) << "a new edit drops the undone ones";
  EXPECT_EQ(tool_->positions.size(), 2u);
}

// Checks -------------------------------------------------------------------------------

TEST_F(Editor, RaisedTilesNeedSupportUnderAllFourUnits) {
  struct Case {
    std::vector<Vector3Int> lower;
    bool supported;
  };
  std::vector<Case> cases = {
      {{{3, 4, 0}, {5, 4, 0}}, true},
      {{{3, 4, 0}}, false},
      {{{4, 4, 0}}, true},
      {{{4, 3, 0}, {4, 5, 0}}, true},
      {{{4, 5, 0}, {4, 2, 0}}, false},
  };
  // A tile above holds nothing up.
  cases.push_back({{{4, 4, 2}}, false});
  for (const Case& c : cases) {
    CardList tiles;
    auto add = [&](Vector3Int p) {
      auto t = std::make_shared<CardData>();
      t->position = {p.x, p.y};
      t->layer = p.z;
      tiles.push_back(t);
    };
    for (Vector3Int p : c.lower) add(p);
    add({4, 4, 1});
    const auto errors = ToolControl::CheckMapError(tiles);
    EXPECT_EQ(errors.empty(), c.supported) << c.lower.size() << " under " << c.lower[0].x;
    if (!c.supported) {
      EXPECT_EQ(errors, (std::vector<Vector3Int>{{4, 4, 1}}));
    }
  }
}

TEST_F(Editor, UnsupportedTilesAreMarkedRedAndNamedInTheStatusLine) {
  AddOn(0, {{3, 4}});
  AddOn(1, {{4, 4}});
  const ToolCardView& raised = ViewAt({4, 4, 1});
  EXPECT_TRUE(raised.error);
  EXPECT_EQ(raised.color.r, 1.0f);
  EXPECT_EQ(raised.color.g, 0.0f);
  EXPECT_FALSE(ViewAt({3, 4, 0}).error);
  EXPECT_NE(tool_->status.find("1 unsupported tile"), std::string::npos) << tool_->status;
  AddOn(0, {{5, 4}, {20, 20}, {20, 21}, {30, 30}});
  EXPECT_FALSE(ViewAt({4, 4, 1}).error) << "supported once both halves are under it";
  EXPECT_NE(tool_->status.find("1 overlapping pair"), std::string::npos) << tool_->status;
}

// Steps --------------------------------------------------------------------------------

TEST_F(Editor, StepRowsShowTheShareOfEachPass) {
  // Six loose tiles and a pair stacked: the first pass frees seven tiles.
  AddOn(0, {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}, {20, 0}, {24, 0}});
  AddOn(1, {{24, 0}});
  ASSERT_NE(tool_->broad, nullptr);
  struct Case {
    int percent;
    std::string row;
  };
  for (const Case& c : {Case{50, "4/7 - Step 0 : 50%"}, Case{100, "7/7 - Step 0 : 100%"},
                        Case{0, "0/7 - Step 0 : 0%"}}) {
    tool_->OnSliderChangedValue(0, c.percent);
    ASSERT_FALSE(tool_->stepRows.empty());
    EXPECT_EQ(tool_->stepRows[0], c.row);
    EXPECT_EQ(ToolControl::listPrecents[0], c.percent);
  }
  EXPECT_TRUE(ToolControl::sliderDirty);
  engine::Input::InjectTap({10, 10});  // the slider is let go
  app_->RunFrames(3);
  EXPECT_FALSE(ToolControl::sliderDirty) << "the simulation ran on release";
}

TEST_F(Editor, HalvesRoundToTheEvenNeighbour) {
  std::vector<Vector2Int> loose;
  for (int i = 0; i < 10; ++i) loose.push_back({4 * i, 0});
  AddOn(0, loose);
  tool_->OnSliderChangedValue(0, 25);
  ASSERT_FALSE(tool_->stepRows.empty()) << "ten loose tiles: one pass";
  EXPECT_EQ(tool_->stepRows[0], "2/10 - Step 0 : 25%");
  tool_->OnSliderChangedValue(0, 35);
  EXPECT_EQ(tool_->stepRows[0], "4/10 - Step 0 : 35%");
}

TEST_F(Editor, TheStepSliderPreviewsTheBoardWithoutItsFirstSteps) {
  WriteLayout(
      7001, {{0, 0, 0, 0}, {4, 0, 0, 0}, {8, 0, 0, 1}, {12, 0, 0, 1}, {16, 0, 0, 2}, {20, 0, 0, 2}},
      {100, 100, 100});
  tool_->mapInput = "7001";
  tool_->LoadMap();
  ASSERT_NE(tool_->broad, nullptr);
  ASSERT_EQ(tool_->maxStepCount, 2);
  struct Case {
    float slider;
    std::string text;
    int removed;
  };
  for (const Case& c : {Case{0, "Step: -1", 0}, Case{0.34f, "Step: 0", 2},
                        Case{0.67f, "Step: 1", 4}, Case{1, "Step: 2", 6}}) {
    tool_->SetStepSlider(c.slider);
    EXPECT_EQ(tool_->txtStepView, c.text);
    const auto removed = std::count_if(tool_->cardViews.begin(), tool_->cardViews.end(),
                                       [](const auto& kv) { return kv.second.removed; });
    EXPECT_EQ(removed, c.removed) << c.text;
  }
}

TEST_F(Editor, ALayoutWithoutPercentagesGetsItsStepsAtOnce) {
  // A pyramid: the top pair must be taken before the pair under it.
  WriteLayout(7002, {{0, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 1, 0}, {2, 0, 1, 0}}, {});
  tool_->mapInput = "7002";
  tool_->LoadMap();
  ASSERT_EQ(tool_->positions.size(), 4u);
  for (const auto& p : tool_->positions) EXPECT_EQ(p.view, p.z == 1 ? 0 : 1) << p.ToString();
  EXPECT_FALSE(tool_->dirty);
}

TEST_F(Editor, ALayoutFromAChapterPackShowsItsSlots) {
  auto shipped = MapData::FromJson(
      testing_support::ReadAll(fs::path(MAHJONG_SOURCE_DIR) / "assets/layouts/map_5000.json"));
  ASSERT_NE(shipped, nullptr);
  tool_->LoadMap("Sunrise", 5000);
  ASSERT_TRUE(app_->RunUntil([this] { return !tool_->positions.empty(); }, 600));
  EXPECT_EQ(tool_->positions.size(), shipped->Positions.size());
  EXPECT_EQ(tool_->currentSaveMap, -1) << "only the slots are shown";
}

// Mirrors ------------------------------------------------------------------------------

TEST_F(Editor, MirrorsTurnTheLayoutAboutItsMiddle) {
  AddOn(0, {{1, 3}, {8, 6}});
  tool_->dirty = false;
  tool_->FlipX();
  EXPECT_EQ(Slots(), (std::vector<Vector3Int>{{7, 3, 0}, {0, 6, 0}}));
  tool_->FlipY();
  EXPECT_EQ(Slots(), (std::vector<Vector3Int>{{0, 2, 0}, {7, 5, 0}}));
  EXPECT_FALSE(tool_->dirty) << "a mirror is not an edit to save";
  EXPECT_TRUE(tool_->Undo());
  EXPECT_EQ(Slots(), (std::vector<Vector3Int>{{7, 3, 0}, {0, 6, 0}}));
}

// Saving and loading -------------------------------------------------------------------

TEST_F(Editor, ASavedLayoutLoadsBackAndSavesToTheSameBytes) {
  AddOn(0, {{0, 0}, {2, 0}, {6, 0}, {8, 0}});
  AddOn(1, {{1, 0}, {7, 0}});
  tool_->saveMapField = "7100";
  tool_->mapInput = "7100";
  tool_->SaveMap();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "Success!");
  const std::string first = testing_support::ReadAll(LayoutFile(7100));
  EXPECT_FALSE(tool_->dirty);
  EXPECT_EQ(tool_->currentSaveMap, 7100);
  auto saved = MapData::FromJson(first);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Positions, tool_->positions);

  tool_->positions.clear();
  tool_->LoadMap();
  EXPECT_EQ(tool_->positions, saved->Positions);
  tool_->SaveMap();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "Map 7100 early exits. Replace it?");
  tool_->toolMessage.OnOk_Click();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "Success!");
  EXPECT_EQ(testing_support::ReadAll(LayoutFile(7100)), first);
  EXPECT_TRUE(log_.Contains("OnOk_Click"));
}

TEST_F(Editor, FaultyLayoutsAreSavedOnlyAfterAConfirmationNamingTheFault) {
  tool_->saveMapField = "7200";
  AddOn(0, {{0, 0}, {10, 0}, {20, 0}});
  tool_->SaveMap();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "Map cannot clear because we have 3 Card!!!");
  EXPECT_FALSE(fs::exists(LayoutFile(7200)));

  AddOn(1, {{11, 0}});  // half over nothing
  tool_->LoadNext();    // no id typed: nothing happens
  tool_->SaveMap();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "This layout has 1 unsupported tile. Save it anyway?");
  tool_->toolMessage.OnCancel_Click();
  EXPECT_FALSE(fs::exists(LayoutFile(7200)));
  tool_->SaveMap();
  tool_->toolMessage.OnOk_Click();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "Success!");
  EXPECT_TRUE(fs::exists(LayoutFile(7200)));
}

TEST_F(Editor, AnUnreadableLayoutIsReportedAndNeverOverwritten) {
  AddOn(0, {{0, 0}, {4, 0}});
  testing_support::WriteAll(LayoutFile(7300), "{\"MapId\": 7300, \"Positions\": [");
  tool_->mapInput = "7300";
  tool_->LoadMap();
  EXPECT_EQ(tool_->positions.size(), 2u) << "the edited slots stay";
  EXPECT_NE(tool_->status.find("Cannot read map_7300.json"), std::string::npos) << tool_->status;
  tool_->saveMapField = "7300";
  tool_->SaveMap();
  EXPECT_NE(tool_->toolMessage.txtMessage.find("It is not overwritten"), std::string::npos);
  EXPECT_EQ(testing_support::ReadAll(LayoutFile(7300)), "{\"MapId\": 7300, \"Positions\": [");
}

TEST_F(Editor, APlayTestNeedsASavedLayoutAndAsksAboutUnsavedEdits) {
  tool_->Play();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "Save map first!");
  WriteLayout(7400, {{0, 0, 0, 0}, {4, 0, 0, 0}}, {100});
  GameControl::Instance()->LoadToolMap.Raise(7400);
  EXPECT_EQ(tool_->currentSaveMap, 7400);
  EXPECT_EQ(tool_->mapInput, "7400");
  EXPECT_EQ(tool_->positions.size(), 2u);
  tool_->SetStateAdd(true);
  tool_->OnClickGrid({30, 30});
  tool_->Play();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "Map was edited! Continue without Save");
  tool_->toolMessage.OnCancel_Click();
  EXPECT_NE(GameControl::Instance()->lastEditMap, 7400) << "cancel stays in the editor";
}

// The step table -----------------------------------------------------------------------

TEST_F(Editor, TheStepTableGoesOutAndComesBackOverAFolderOfLayouts) {
  EXPECT_EQ(ToolControl::ListToString({100, 50, 7}), "100;50;7");
  EXPECT_EQ(ToolControl::ListToString({}), "");
  EXPECT_EQ(ToolControl::StringToList("30;40"), (std::vector<int>{30, 40}));
  EXPECT_TRUE(ToolControl::StringToList("").empty());

  for (int id = 7500; id < 7507; ++id)
    WriteLayout(id, {{0, 0, 0, 0}, {4, 0, 0, 0}, {8, 0, 0, 1}, {12, 0, 0, 1}}, {100, id - 7450});
  testing_support::WriteAll(layouts_ / "notes.md", "not a layout");
  tool_->ExportExcell();
  RunTable();
  const std::string table = testing_support::ReadAll(layouts_ / "__Export.xls");
  EXPECT_EQ(table.rfind("Id\tStep Percent\tCard Count\n7500\t100;50\t2;2\n7501\t100;51\t2;2\n", 0),
            0u)
      << table;
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 8);
  EXPECT_EQ(tool_->toolMessage.txtMessage,
            "Success: " + (layouts_ / "__Export.xls").string() + " \n OPEN File?");

  std::string edited = table;
  edited.replace(edited.find("100;50"), 6, "30;60;90");
  testing_support::WriteAll(layouts_ / "__Export.xls", edited);
  const std::string before = testing_support::ReadAll(LayoutFile(7501));
  tool_->reimport();
  RunTable();
  EXPECT_EQ(tool_->toolMessage.txtMessage, "Completed!");
  auto changed = MapData::FromJson(testing_support::ReadAll(LayoutFile(7500)));
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->ViewUnlockPercents, (std::vector<int>{30, 60, 90}));
  EXPECT_EQ(testing_support::ReadAll(LayoutFile(7501)), before) << "same percentages, same bytes";
  tool_->ExportExcell();
  RunTable();
  EXPECT_EQ(testing_support::ReadAll(layouts_ / "__Export.xls"), edited);
}

TEST_F(Editor, ImportWithoutATableSaysSo) {
  tool_->reimport();
  RunTable();
  EXPECT_EQ(tool_->toolMessage.txtMessage,
            "File " + (layouts_ / "__Export.xls").string() + " Not Found: ");
}

}  // namespace
