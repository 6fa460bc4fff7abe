// Module: UI text
//
// A Text draws a string with the built-in DejaVu font (SDL2_ttf) inside its
// rectangle: font size in canvas units, bold or regular, alignment on both
// axes, wrapping at the rectangle's width. The rendered picture is cached
// and made again only when the string, size, style or width changes; the
// colour is applied when drawing, so colour tweens cost nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {
class Texture;
}

namespace engine::ui {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
 public:
  Text();
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float s) { fontSize_ = s; }
  bool bold() const { return bold_; }
  void SetBold(bool b) { bold_ = b; }
  TextAlign alignment() const { return align_; }
  void SetAlignment(TextAlign a) { align_ = a; }
  bool wrap() const { return wrap_; }
  void SetWrap(bool w) { wrap_ = w; }

  // Size of the text as it would be drawn, in canvas units.
  Vec2 preferredSize();

  void Draw(DrawContext& ctx) override;

 private:
  void Refresh(int pixelSize, int wrapPixels);
  std::string text_;
  float fontSize_ = 48;
  bool bold_ = false;
  TextAlign align_ = TextAlign::Center;
  bool wrap_ = true;
  // cache
  std::shared_ptr<Texture> texture_;
  std::string cachedText_;
  int cachedPx_ = 0, cachedWrap_ = -1;
  bool cachedBold_ = false;
  TextAlign cachedAlign_ = TextAlign::Center;
  float cachedScale_ = 1;
};

// Shuts down cached fonts of this thread (the display closing, tests).
void CloseFonts();

}  // namespace engine::ui
