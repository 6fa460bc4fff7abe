// A level in play with the HUD, pause and end screens built as the game
// scene builds them, under a canvas that starts hidden so each story
// decides when the HUD is enabled.
#pragma once

#include "engine/ui/Canvas.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/play/CanvasControl.h"
#include "game/play/PlayScreens.h"
#include "game/play/UIEnd.h"
#include "game/progress/GameController.h"
#include "tests/game/play/PlayFixture.h"

namespace play_test {

class HudTest : public PlayTest {
 protected:
  // Three chapters; Alpha's third level is 9003, Gamma's only level 9006 is the last of all.
  static constexpr const char* kThreeChapters =
      "Alpha\tBeta\tGamma\n9001\t9004\t9006\n9002\t9005\n9003\n";

  void SetUp() override {
    PlayTest::SetUp();
    UseChapters(kThreeChapters, 1);
    for (int id : {9001, 9002, 9003, 9004, 9005, 9006}) AddLayout(id, kFourApart);
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->SetActive(false);
    canvas_->AddComponent<engine::ui::Canvas>();
    hud_ = play_ui::BuildHud(canvas_);
    hud_->gameObject()->SetActive(false);
    end_ = play_ui::BuildEndScreen(canvas_);
    end_->gameObject()->SetActive(false);
    MenuCanvasManager::Instance()->uiEnd = end_;
    canvas_->SetActive(true);
  }

  // Loads the level and shows the HUD for it, as the menus do.
  void ShowLevel(int mapId) {
    LoadLevel(mapId);
    BoardShown();
    hud_->gameObject()->SetActive(true);
  }

  // Every "resume" event's "ads" value, in order.
  std::vector<std::string> ResumeAds() const {
    std::vector<std::string> out;
    for (const auto& line : AnalyticsLines()) {
      if (line.find(R"("event":"resume")") == std::string::npos) continue;
      out.push_back(line.find(R"("ads":"1")") != std::string::npos ? "1" : "0");
    }
    return out;
  }

  int AnalyticsCount(const std::string& event) const {
    int n = 0;
    for (const auto& line : AnalyticsLines())
      if (line.find("\"event\":\"" + event + "\"") != std::string::npos) ++n;
    return n;
  }

  engine::GameObject* canvas_ = nullptr;
  CanvasControl* hud_ = nullptr;
  UIEnd* end_ = nullptr;
};

}  // namespace play_test
