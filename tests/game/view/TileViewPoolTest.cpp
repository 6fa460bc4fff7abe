// The board takes its tile views from the pool: a restart of the 144-tile
// level hands the same views out again (no tile object is made), each back
// at rest whatever the last board left it doing.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Scene.h"
#include "game/board/MapData.h"
#include "tests/game/view/ViewFixture.h"

namespace view_test {
namespace {

class TileViewPool : public ViewTest {
 protected:
  void LoadBigLevel() {
    auto text = engine::resources::LoadText("map/map_5269");
    ASSERT_TRUE(text);
    layout_ = MapData::FromJson(*text);
    ASSERT_TRUE(layout_);
    control().NotifyLoadMap(layout_, false);
    ASSERT_TRUE(
        app_->RunUntil([&] { return board().cardViews.size() == layout_->Positions.size(); }, 60));
  }
  // By instance id: a new object may take a destroyed one's address.
  std::set<int64_t> Views() {
    std::set<int64_t> out;
    for (auto& [id, view] : board().cardViews) out.insert(view->gameObject()->GetInstanceID());
    return out;
  }
  size_t TileObjects() { return engine::FindObjectsOfType<CardView>(true).size(); }

  std::shared_ptr<MapData> layout_;
};

TEST_F(TileViewPool, ARestartReusesEveryTileViewAndMakesNoNewOne) {
  LoadBigLevel();
  ASSERT_EQ(layout_->Positions.size(), 144u);
  const std::set<int64_t> first = Views();
  const size_t objects = TileObjects();
  EXPECT_EQ(objects, 144u) << "the scene made exactly the pool's views";
  FinishOpening();
  for (int restart = 0; restart < 2; ++restart) {
    control().NotifyLoadMap(layout_, false);
    app_->RunFrames(3);
    EXPECT_EQ(Views(), first);
    EXPECT_EQ(TileObjects(), objects);
  }
}

TEST_F(TileViewPool, AReusedViewComesBackAtRest) {
  Load(kThreeInARow);
  FinishOpening();
  CardView& blocked = View(1);
  // Leave every state a board can leave on a view: selected, hinted,
  // rocking after a blocked tap, on the moving layer, greyed for a shuffle.
  View(0).setClick(true);
  View(2).ShowHint(true, 0, false);
  control().NotifyCardClick(1);
  app_->RunFrames(5);
  ASSERT_NE(blocked.transform()->localRotation(), 0.0f) << "the blocked tile rocks";
  View(3).view->SetSortingLayerName("TileMoving");
  View(3).SetShuffle(true);

  Load(kFourApart);
  for (int id = 0; id < 4; ++id) {
    SCOPED_TRACE(id);
    CardView& v = View(id);
    EXPECT_EQ(v.transform()->localRotation(), 0.0f);
    EXPECT_FALSE(v.fade->gameObject()->activeSelf()) << "not selected";
    EXPECT_FALSE(v.hint->activeSelf()) << "no hint";
    EXPECT_EQ(v.view->sortingLayerName(), "Default");
    EXPECT_EQ(v.view->color(), engine::Color::White()) << "free and not greyed";
  }
}

TEST_F(TileViewPool, WithoutAPoolEachLevelMakesItsOwnViews) {
  board().pool = nullptr;
  Load(kFourApart);
  const std::set<int64_t> first = Views();
  Load(kFourApart);
  app_->RunFrames(1);  // the old views are destroyed at the end of the frame
  for (int64_t id : Views()) EXPECT_EQ(first.count(id), 0u);
  EXPECT_EQ(TileObjects(), 4u + GameViewManager::kPooledTileViews)
      << "the new views and the pool's idle ones";
}

}  // namespace
}  // namespace view_test
