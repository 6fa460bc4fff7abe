// Module: the frame as a list of batches
//
// The draw primitives (Draw.h) do not talk to the renderer: they append
// quads to the display's DrawList. Quads in a row with the same texture and
// clip join one batch, sent as one geometry call, so the drawing order is
// kept exactly while texture switches cost one call each. Two lists compare
// equal when they would put the same picture on the screen: that is how a
// window knows it need not draw a frame.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// Laid out like SDL_Vertex (checked where it is sent).
struct DrawVertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};

struct DrawClip {
  int x = 0, y = 0, w = 0, h = 0;
  bool on = false;
  bool operator==(const DrawClip&) const = default;
};

class DrawList {
 public:
  struct Batch {
    uint64_t texture = 0;        // Texture::serial(); 0: untextured fill
    SDL_Texture* gpu = nullptr;  // what is drawn (not compared: a serial names one picture)
    const Texture* source = nullptr;  // whose serial it is; only while the frame is recorded
    DrawClip clip;
    uint32_t first = 0, count = 0;  // vertices, four a quad
    uint32_t firstIndex = 0, indexCount = 0;  // triangles (AddTriangles); none for quads
    // Every quad an opaque texture at full opacity: sent without blending,
    // which gives the same pixels for less work.
    bool opaque = false;
  };

  // Recording
  void Clear(Color background, int width, int height);
  // `gpu` may be null only for fills (`texture` null too).
  void AddQuad(const Texture* texture, SDL_Texture* gpu, const DrawVertex corners[4]);
  // Indexed triangles drawn by other code (the level editor's panels):
  // `indices` are into `vertices`; `gpu` is their texture and names itself.
  void AddTriangles(SDL_Texture* gpu, const DrawVertex* vertices, size_t vertexCount,
                    const int* indices, size_t indexCount);
  void SetClip(DrawClip clip) { clip_ = clip; }

  // Sending: clears the target to the background, then every batch in order.
  void Submit(SDL_Renderer* renderer) const;
  // The same on another renderer, each batch's texture being its copy in
  // `textures` by serial.
  void Submit(SDL_Renderer* renderer,
              const std::unordered_map<uint64_t, SDL_Texture*>& textures) const;

  // Facts
  bool SamePicture(const DrawList& o) const;
  int width() const { return width_; }
  int height() const { return height_; }
  int quadCount() const { return int(vertices_.size() / 4); }
  int batchCount() const { return int(batches_.size()); }
  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }

 private:
  template <class TextureOf>
  void SubmitWith(SDL_Renderer* renderer, TextureOf textureOf) const;

  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;  // of the triangle batches, from each batch's first vertex
  std::vector<Batch> batches_;
  DrawClip clip_;
  Color background_;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
