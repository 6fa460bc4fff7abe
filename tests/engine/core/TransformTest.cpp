// Transforms: world values through a parent chain, and reparenting.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Transforms : public ::testing::Test {
 protected:
  engine::App app{engine::AppOptions::Headless()};
  GameObject* board = GameObject::Create("board");
  GameObject* tile = GameObject::Create("tile", board);
};

TEST_F(Transforms, ChildFollowsItsParentsMoveTurnAndScale) {
  board->transform()->SetLocalPosition({10, 0, 1});
  board->transform()->SetLocalRotation(90);
  board->transform()->SetLocalScale({2, 2, 1});
  tile->transform()->SetLocalPosition({1, 0, 0.5f});
  ExpectNear(tile->transform()->position(), {10, 2, 1.5f});
  EXPECT_FLOAT_EQ(tile->transform()->rotation(), 90);
  ExpectNear(tile->transform()->lossyScale(), {2, 2, 1});

  board->transform()->SetLocalPosition({0, 0, 0});  // cached world values follow
  ExpectNear(tile->transform()->position(), {0, 2, 0.5f});
}

TEST_F(Transforms, SettingTheWorldPositionSolvesTheLocalOne) {
  board->transform()->SetLocalPosition({5, 5, 0});
  board->transform()->SetLocalScale({0.5f, 0.5f, 1});
  tile->transform()->SetPosition({6, 4, 0});
  ExpectNear(tile->transform()->localPosition(), {2, -2, 0});
  ExpectNear(board->transform()->InverseTransformPoint(board->transform()->TransformPoint({3, 4, 1})), {3, 4, 1});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPlaceOrTheLocalValues) {
  auto* other = GameObject::Create("other");
  other->transform()->SetLocalPosition({100, 0, 0});
  tile->transform()->SetLocalPosition({1, 1, 0});
  tile->SetParent(other);  // keeps its world position
  ExpectNear(tile->transform()->position(), {1, 1, 0});
  ExpectNear(tile->transform()->localPosition(), {-99, 1, 0});
  tile->SetParent(board, false);  // keeps its local values
  ExpectNear(tile->transform()->position(), {-99, 1, 0});
  EXPECT_EQ(board->Find("tile"), tile);
  EXPECT_EQ(other->childCount(), 0);
}

TEST_F(Transforms, AnObjectCannotBecomeItsOwnDescendant) {
  tile->SetParent(nullptr);
  board->SetParent(tile);
  tile->SetParent(board);  // refused: board is now under tile
  EXPECT_EQ(board->parent(), tile);
  EXPECT_EQ(tile->parent(), nullptr);
}

}  // namespace
