#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <map>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {
thread_local std::map<std::pair<bool, int>, TTF_Font*> tFonts;

TTF_Font* FontFor(bool bold, int px) {
  auto key = std::make_pair(bold, px);
  if (auto it = tFonts.find(key); it != tFonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    LogError(std::string("Text: cannot start the font engine: ") + TTF_GetError());
    return tFonts[key] = nullptr;
  }
  auto file = resources::Find(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
  TTF_Font* f = file ? TTF_OpenFont(file->string().c_str(), px) : nullptr;
  if (!f) LogError("Text: font not found in the resources");
  return tFonts[key] = f;
}

bool IsLeft(TextAlign a) { return a == TextAlign::TopLeft || a == TextAlign::Left || a == TextAlign::BottomLeft; }
bool IsRight(TextAlign a) { return a == TextAlign::TopRight || a == TextAlign::Right || a == TextAlign::BottomRight; }
bool IsTop(TextAlign a) { return a == TextAlign::TopLeft || a == TextAlign::Top || a == TextAlign::TopRight; }
bool IsBottom(TextAlign a) {
  return a == TextAlign::BottomLeft || a == TextAlign::Bottom || a == TextAlign::BottomRight;
}
}  // namespace

void CloseFonts() {
  for (auto& [k, f] : tFonts)
    if (f) TTF_CloseFont(f);
  tFonts.clear();
}

Text::Text() { raycastTarget_ = false; }

void Text::Refresh(int px, int wrapPixels) {
  if (texture_ && cachedText_ == text_ && cachedPx_ == px && cachedWrap_ == wrapPixels && cachedBold_ == bold_ &&
      cachedAlign_ == align_)
    return;
  cachedText_ = text_, cachedPx_ = px, cachedWrap_ = wrapPixels, cachedBold_ = bold_, cachedAlign_ = align_;
  texture_.reset();
  if (text_.empty() || px <= 0) return;
  TTF_Font* font = FontFor(bold_, px);
  if (!font) return;
  TTF_SetFontWrappedAlign(font, IsLeft(align_) ? TTF_WRAPPED_ALIGN_LEFT
                                : IsRight(align_) ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = wrapPixels > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), white, Uint32(wrapPixels))
                                  : TTF_RenderUTF8_Blended(font, text_.c_str(), white);
  if (!s) return;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!conv) return;
  RgbaImage img;
  img.width = conv->w;
  img.height = conv->h;
  img.rgba.resize(size_t(conv->w) * conv->h * 4);
  for (int y = 0; y < conv->h; ++y)
    std::memcpy(&img.rgba[size_t(y) * conv->w * 4], static_cast<uint8_t*>(conv->pixels) + y * conv->pitch,
                size_t(conv->w) * 4);
  SDL_FreeSurface(conv);
  texture_ = Texture::FromImage(std::move(img), "text");
}

Vec2 Text::preferredSize() {
  const Canvas* canvas = GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  Rect r = rectTransform()->rect();
  int px = int(std::lround(fontSize_ * scale));
  Refresh(px, wrap_ ? int(r.width * scale) : 0);
  cachedScale_ = scale;
  if (!texture_) return {0, 0};
  return {texture_->width() / scale, texture_->height() / scale};
}

void Text::Draw(DrawContext& ctx) {
  Color c = color_;
  c.a *= ctx.alpha;
  if (c.a <= 0.001f || text_.empty()) return;
  float scale = ctx.canvas.scaleFactor();
  RectTransform* rt = rectTransform();
  Rect r = rt->canvasRect();
  RectTransform::Frame f = rt->frame();
  float s = scale * std::abs(f.scale.y);
  int px = int(std::lround(fontSize_ * s));
  Refresh(px, wrap_ ? int(r.width * scale) : 0);
  if (!texture_) return;
  // The picture in canvas units.
  float w = texture_->width() / scale, h = texture_->height() / scale;
  float x = IsLeft(align_) ? r.x : IsRight(align_) ? r.xMax() - w : r.x + (r.width - w) / 2;
  float y = IsTop(align_) ? r.yMax() - h : IsBottom(align_) ? r.y : r.y + (r.height - h) / 2;
  draw::Quad q = ctx.ToScreen({x, y, w, h});
  // Snap to whole pixels so glyphs stay crisp.
  float dx = std::round(q.p[0].x) - q.p[0].x, dy = std::round(q.p[0].y) - q.p[0].y;
  for (auto& p : q.p) p.x += dx, p.y += dy;
  draw::TexturedQuad(ctx.display, *texture_, {0, 0, texture_->width(), texture_->height()}, q, c);
}

}  // namespace engine::ui
