// The board takes its tile views from the pool: a restart of the 144-tile
// level hands the same views out again (no tile object is made), each back
// at rest whatever the last board left it doing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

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

  // What the player sees of one tile view, face aside (each load deals anew):
  // where each part is drawn, in which order, tint and visibility.
  struct Part {
    std::string layer;
    int order;
    engine::Vec3 at;
    engine::Color color;
    bool shown;
    bool operator==(const Part&) const = default;
  };
  struct Look {
    engine::Vec3 local;
    float rotation;
    engine::Vec3 scale;
    std::string name;
    bool shown, faceMatchesDeal, hintPlaying;
    std::map<std::string, Part> parts;
    bool operator==(const Look&) const = default;
  };
  std::map<int, Look> Looks() {
    std::map<int, Look> out;
    for (auto& [id, view] : board().cardViews) {
      engine::Transform* t = view->transform();
      auto data = control().getCardData(id);
      Look look;
      look.local = t->localPosition();
      look.rotation = t->localRotation();
      look.scale = t->localScale();
      look.name = view->gameObject()->name();
      look.shown = view->gameObject()->activeInHierarchy();
      look.faceMatchesDeal =
          data && view->view->sprite() == board().currentTileSet->Face(data->index);
      look.hintPlaying = !view->hintAnim->playing().empty();
      for (auto* r : view->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        look.parts[r->gameObject()->name()] = {r->sortingLayerName(), r->sortingOrder(),
                                               r->transform()->position(), r->color(),
                                               r->gameObject()->activeInHierarchy()};
      out[id] = look;
    }
    return out;
  }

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

// A restart in the middle of play (a pair in flight, a hint pulsing, a tile
// selected, another rocking) must leave nothing of the old board on the
// reused views: the new board looks exactly as one of freshly made views.
TEST_F(TileViewPool, ARestartedBoardLooksLikeOneOfFreshViews) {
  LoadBigLevel();
  FinishOpening();
  auto pair = control().GetHint();
  ASSERT_GE(pair.size(), 2u);
  control().NotifyHint_Click();
  control().NotifyCardClick(pair[0]);
  control().NotifyCardClick(pair[1]);  // the pair flies
  pair = control().GetHint();
  ASSERT_GE(pair.size(), 2u);
  control().NotifyCardClick(pair[0]);  // selected
  control().NotifyHint_Click();        // hinted
  for (const auto& tile : control().GetListCard())
    if (!tile->canClick && !tile->isRemoved) {
      control().NotifyCardClick(tile->uniqueId);  // rocks
      break;
    }
  Advance(0.2);

  control().NotifyLoadMap(layout_, false);
  app_->RunFrames(1);
  FinishOpening();
  Advance(1.5);  // the camera settles
  const std::map<int, Look> pooled = Looks();

  board().pool = nullptr;
  control().NotifyLoadMap(layout_, false);
  app_->RunFrames(1);
  FinishOpening();
  Advance(1.5);
  const std::map<int, Look> fresh = Looks();

  ASSERT_EQ(pooled.size(), 144u);
  ASSERT_EQ(fresh.size(), 144u);
  for (const auto& [id, look] : fresh) {
    SCOPED_TRACE("tile " + std::to_string(id));
    ASSERT_TRUE(pooled.count(id));
    const Look& reused = pooled.at(id);
    EXPECT_TRUE(reused.faceMatchesDeal);
    EXPECT_TRUE(look.faceMatchesDeal);
    EXPECT_EQ(reused.local, look.local);
    EXPECT_EQ(reused.rotation, look.rotation);
    EXPECT_EQ(reused.scale, look.scale);
    EXPECT_EQ(reused.name, look.name);
    EXPECT_EQ(reused.shown, look.shown);
    EXPECT_FALSE(reused.hintPlaying);
    for (const auto& [part, p] : look.parts) {
      SCOPED_TRACE(part);
      ASSERT_TRUE(reused.parts.count(part));
      const Part& q = reused.parts.at(part);
      EXPECT_EQ(q.layer, p.layer);
      EXPECT_EQ(q.order, p.order);
      EXPECT_EQ(q.at, p.at);
      EXPECT_EQ(q.color, p.color);
      EXPECT_EQ(q.shown, p.shown);
    }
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

// Views given back stay enabled for a board built in the same frame; until
// taken they wait off the board, and those no board takes are switched off
// on the next frame.
TEST_F(TileViewPool, ViewsNoBoardTakesAreOutOfSightAtOnceAndOffByTheNextFrame) {
  auto shown = [] {
    std::vector<CardView*> out;
    for (CardView* v : engine::FindObjectsOfType<CardView>()) out.push_back(v);
    return out;
  };
  EXPECT_TRUE(shown().empty()) << "the copies made with the scene are off";
  LoadBigLevel();
  FinishOpening();

  Load(kFourApart);
  EXPECT_EQ(board().cardViews.size(), 4u);
  Frames(1);
  EXPECT_EQ(shown().size(), 4u) << "only the new board's views are on";

  control().NotifyHome_Click();
  const float bottom = cam_->transform()->position().y - 2 * cam_->orthographicSize();
  for (CardView* v : shown())
    EXPECT_LT(v->transform()->position().y, bottom) << "a given-back view is out of sight";
  Frames(1);
  EXPECT_TRUE(shown().empty());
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
