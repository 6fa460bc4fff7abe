/*
 * Records a frame as vertices grouped into batches, then replays them through SDL's geometry
 * calls. Clear starts a frame; AddQuad and AddTriangles extend the last batch or open a new one
 * when the texture, clip or kind of geometry changes. Both Submit forms share SubmitWith and
 * differ only in how a batch finds its texture. Submitting leaves the list unchanged, so it can be
 * sent again or compared with another frame by SamePicture.
 */
#include "engine/render/DrawList.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {
// SubmitWith hands our vertices to SDL by a pointer cast, without copying. A change to either
// layout must stop the build here rather than scramble the drawing.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

// 0 1 2, 0 2 3 for every quad: one shared list, grown to the largest batch.
const int* QuadIndices(size_t quads) {
  // One list per thread, as frames may be submitted on several threads at once. The returned
  // pointer holds until a later call on the same thread grows the list.
  thread_local std::vector<int> indices;
  for (size_t q = indices.size() / 6; q < quads; ++q) {
    // The third quad, q = 2, has b = 8 and adds 8 9 10, 8 10 11.
    const int b = int(q * 4);
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  return indices.data();
}

Uint8 Byte(float v) {
  return Uint8(math::Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

void DrawList::Clear(Color background, int width, int height) {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clip_ = {};
  background_ = background;
  width_ = width;
  height_ = height;
}

void DrawList::AddQuad(const Texture* texture, SDL_Texture* gpu, const DrawVertex corners[4]) {
  const uint64_t serial = texture ? texture->serial() : 0;
  // Only the last batch can be extended: joining an earlier one would change the drawing order.
  // The clip is compared here, so a SetClip with no quad after it costs no batch.
  if (batches_.empty() || batches_.back().texture != serial || !(batches_.back().clip == clip_) ||
      batches_.back().indexCount != 0) {
    Batch b;
    b.texture = serial;
    b.gpu = gpu;
    b.source = texture;
    b.clip = clip_;
    b.first = uint32_t(vertices_.size());
    b.opaque = !texture || texture->opaque();  // a fill is as opaque as its colour
    batches_.push_back(b);
  }
  vertices_.insert(vertices_.end(), corners, corners + 4);
  Batch& b = batches_.back();
  b.count += 4;
  // Once false this stays false for the batch: a single corner with alpha 254 makes all its quads
  // blend.
  for (int i = 0; i < 4; ++i) b.opaque = b.opaque && corners[i].a == 255;
}

void DrawList::AddTriangles(SDL_Texture* gpu, const DrawVertex* vertices, size_t vertexCount,
                            const int* indices, size_t indexCount) {
  if (vertexCount == 0 || indexCount == 0) return;
  // Our textures' serials count up from 1; a texture of other code is told
  // apart by its address, with the top bit set.
  const uint64_t key = (uint64_t(1) << 63) | uint64_t(reinterpret_cast<uintptr_t>(gpu));
  if (batches_.empty() || batches_.back().texture != key || !(batches_.back().clip == clip_) ||
      batches_.back().indexCount == 0) {
    Batch b;
    b.texture = key;
    b.gpu = gpu;
    b.clip = clip_;
    b.first = uint32_t(vertices_.size());
    b.firstIndex = uint32_t(indices_.size());
    batches_.push_back(b);
  }
  Batch& b = batches_.back();
  // Indices count from the batch's first vertex, so a second call's must be shifted past the
  // vertices already there: with 4 in the batch, index 2 becomes 6. Take the base before count
  // grows.
  const int base = int(b.count);
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  b.count += uint32_t(vertexCount);
  b.indexCount += uint32_t(indexCount);
}

void DrawList::Submit(SDL_Renderer* renderer) const {
  SubmitWith(renderer, [](const Batch& b) { return b.gpu; });
}

void DrawList::Submit(SDL_Renderer* renderer,
                      const std::unordered_map<uint64_t, SDL_Texture*>& textures) const {
  SubmitWith(renderer, [&textures](const Batch& b) -> SDL_Texture* {
    const auto it = textures.find(b.texture);
    // Fills have serial 0 and normally find nothing here; a null texture makes SDL draw the plain
    // vertex colours.
    return it == textures.end() ? nullptr : it->second;
  });
}

template <class TextureOf>
void DrawList::SubmitWith(SDL_Renderer* renderer, TextureOf textureOf) const {
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, Byte(background_.r), Byte(background_.g), Byte(background_.b),
                         255);
  SDL_RenderClear(renderer);
  // Starts as "no clip", matching the reset above, so the renderer is told only of changes.
  DrawClip current;
  for (const Batch& b : batches_) {
    if (!(b.clip == current)) {
      current = b.clip;
      SDL_Rect r{b.clip.x, b.clip.y, b.clip.w, b.clip.h};
      SDL_RenderSetClipRect(renderer, b.clip.on ? &r : nullptr);
    }
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(vertices_.data() + b.first);
    if (b.indexCount != 0) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer, textureOf(b), vertices, int(b.count),
                         indices_.data() + b.firstIndex, int(b.indexCount));
      continue;
    }
    // The mode is set for every quad batch because SDL keeps it on the texture or renderer, where
    // an earlier batch may have left the other one.
    const SDL_BlendMode mode = b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = textureOf(b);
    if (texture) SDL_SetTextureBlendMode(texture, mode);
    else SDL_SetRenderDrawBlendMode(renderer, mode);  // what untextured geometry follows
    const size_t quads = b.count / 4;
    SDL_RenderGeometry(renderer, texture, vertices, int(b.count), QuadIndices(quads),
                       int(quads * 6));
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

bool DrawList::SamePicture(const DrawList& o) const {
  if (!(background_ == o.background_) || width_ != o.width_ || height_ != o.height_) return false;
  if (batches_.size() != o.batches_.size() || vertices_.size() != o.vertices_.size()) return false;
  for (size_t i = 0; i < batches_.size(); ++i) {
    const Batch &a = batches_[i], &b = o.batches_[i];
    if (a.texture != b.texture || !(a.clip == b.clip) || a.first != b.first ||
        a.count != b.count || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
      return false;
  }
  if (indices_ != o.indices_) return false;
  // Comparing bytes works because DrawVertex has no padding. It is strict: 0.0 and -0.0 differ,
  // which costs at most a needless redraw. The empty test keeps null pointers from memcmp.
  return vertices_.empty() || std::memcmp(vertices_.data(), o.vertices_.data(),
                                          vertices_.size() * sizeof(DrawVertex)) == 0;
}

}  // namespace engine
