/*
 * Replays a recorded frame on a private software renderer and returns its pixels. It builds a
 * surface and renderer, uploads each picture under its serial, lets the draw list submit with
 * those copies, then reads the result back. All SDL objects are made and destroyed within the
 * call, so calls on different threads share none of them.
 */
#include "engine/render/OffscreenFrame.h"

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

RgbaImage DrawOffscreen(const OffscreenFrame& frame) {
  RgbaImage img;
  const int w = frame.list.width(), h = frame.list.height();
  if (w <= 0 || h <= 0) return img;
  // Using the display's own pixel format keeps any rounding of colours the same as there.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, frame.format);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    LogError(std::string("OffscreenFrame: cannot make a renderer: ") + SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return img;
  }
  // As the display's own renderer and Texture::Get set them up.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  std::unordered_map<uint64_t, SDL_Texture*> textures;
  for (const auto& p : frame.textures) {
    if (!p.pixels || p.pixels->empty()) continue;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       p.pixels->width, p.pixels->height);
    if (!t) continue;
    SDL_UpdateTexture(t, nullptr, p.pixels->rgba.data(), p.pixels->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, p.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    textures.emplace(p.serial, t);
  }
  frame.list.Submit(renderer, textures);
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * size_t(h) * 4);
  // SDL converts from the surface's format to RGBA bytes here.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
    LogError(std::string("OffscreenFrame: cannot read the frame: ") + SDL_GetError());
    // Emptying the image also makes the alpha loop below do nothing.
    img = {};
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
  // Textures go before their renderer, which would otherwise destroy them itself and leave these
  // pointers dangling; the surface goes last because the renderer draws into it.
  for (auto& [serial, t] : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return img;
}

}  // namespace engine
