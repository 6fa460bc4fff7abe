// The title bar at the top of the menu screens, shared with the menus: it
// slides its title in and out when the title changes, and its back button
// (and the device back key while the bar is enabled) raises OnBackClick,
// to which the menu screens subscribe their back action.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TopInfo : public engine::Component {
 public:
  // Resting and hidden y of the bar.
  static constexpr float kRestY = 0, kRestYNotch = -30, kHiddenY = 80;

  // The bar's back button (and the back key while enabled).
  static inline thread_local engine::Event<> OnBackClick;

  // The menu's own bar when there is a menu with one, else the first bar made.
  static TopInfo* Instance();

  // Set where the scene is built
  engine::Ref<engine::ui::Text> txtTitle;
  engine::Ref<engine::GameObject> backButton;
  engine::Ref<engine::ui::RectTransform> rect;
  float time = 0.3f;  // slide duration

  std::string cacheText;      // the title shown
  bool IsReadyPopup = false;  // the bar finished sliding in
  bool wasDisable = false;    // the bar was hidden since its last title

  // Shows `text`, sliding the bar out and in when the title changes; with
  // `force` the title is set at once and the bar slides in from above.
  void SetText(const std::string& text, bool force = false);
  void OnBack_Click();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float RestY() const;
  void SlideIn();
};
