/*
 * Takes a square picture with a transparent background of every level in the chosen chapters and
 * saves each as a PNG in a folder per chapter. For each level `walk` seeds the random numbers,
 * shows the layout, lets RefreshLimitArea frame it, and then runs `capture`, which photographs the
 * board on black and on white and has Transparent work out the alpha from the two. The steps pass
 * data through members: saveName names the file, and frameCentre_ and frameSize_ carry the framing
 * to the capture, so the framing has to come first. Display size, zoom and random state are put
 * back at the end.
 */
#include "game/tools/minimap/CaptureAndSave.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "game/progress/GameConfig.h"
#include "game/tools/editor/EditorBoard.h"
#include "game/tools/editor/ToolControl.h"

namespace fs = std::filesystem;

namespace {
constexpr uint64_t kFaceSeed = 0x9c7e5a11;  // the pictures' deals, with the level id
}  // namespace

void CaptureAndSave::Capture() {
  // One walk at a time, since walks would share saveName and the framing.
  if (!running()) walk_ = StartTask(walk());
}

engine::Task CaptureAndSave::walk() {
  problems.clear();
  saved.clear();
  // The default list stays in `chapters`, so later walks use it too.
  if (chapters.empty()) chapters = GameConfig::Instance()->groups;
  // The framing is made for a view the size of a picture.
  engine::Display* d = engine::Display::Get();
  // Kept for the way back. Without a display both equal kSize, so no resize is tried.
  const int w = d ? d->width() : kSize, h = d ? d->height() : kSize;
  if (d && (w != kSize || h != kSize)) d->SetSize(kSize, kSize);
  engine::Camera* c = cam.get();
  const float zoom = c ? c->orthographicSize() : 0;
  if (tileSet) {
    if (EditorBoard* b = board.get()) b->UseTileSet(tileSet);
  }
  co_await engine::WaitForSeconds(startWait);
  // The world's own draws go on afterwards as if no picture had been dealt.
  const engine::Random before = engine::Random::Current();
  const auto walkList = chapters;  // a copy: the list may be changed meanwhile
  for (const auto& chapter : walkList) {
    for (size_t k = 0; k < chapter->lstMaps.size(); ++k) {
      saveName = chapter->lstMaps[k];
      // Seeding by level makes a picture's deal independent of the levels walked before it.
      engine::RandomSeed(engine::BatchSeed(kFaceSeed, saveName));
      Show(chapter->GroupName, saveName);
      // The first layout of a chapter gets an extra second before it is framed.
      if (k == 0) co_await engine::WaitForSeconds(1);
      co_await engine::NextFrame();
      co_await engine::NextFrame();
      // Measures the card views as they stand, so it has to come after Show has put up this
      // level's layout.
      RefreshLimitArea();
      for (int f = 0; f < 4; ++f) co_await engine::NextFrame();
      co_await capture(chapter->GroupName);
      co_await engine::NextFrame();
      co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(1);
  }
  engine::Random::Current() = before;
  // The waits let other code run, so the size is put back only on the display that was there at
  // the start; the camera below is checked in the same way.
  if (d && engine::Display::Get() == d && (w != kSize || h != kSize)) d->SetSize(w, h);
  if (engine::Camera* back = cam.get(); back && back == c) back->SetOrthographicSize(zoom);
}

void CaptureAndSave::Show(const std::string& chapter, int id) {
  ToolControl* t = ToolControl::api;
  if (!t) return;
  const auto own = chapterFolders.find(chapter);
  // A chapter's own folder goes before the common one. If the path chosen is empty, the layout
  // comes through LoadMap instead of a file.
  const fs::path dir = own != chapterFolders.end() ? own->second : layoutsFolder;
  if (dir.empty()) {
    t->LoadMap(chapter, id);
    return;
  }
  std::string text;
  const fs::path file = dir / ("map_" + std::to_string(id) + ".json");
  auto map = engine::platform::ReadFile(file, text) ? MapData::FromJson(text) : nullptr;
  // As with a pack that does not answer, the previous layout stays shown.
  if (!map) {
    problems.push_back("cannot read " + file.string());
    engine::LogWarning("Map data null" + std::to_string(id));
    return;
  }
  // Only the slots are handed over; the map's id and win rate play no part in the picture.
  t->ShowSlots(map->Positions);
}

void CaptureAndSave::LoadNext() {
  ToolControl* t = ToolControl::api;
  if (!t) return;
  ++saveName;
  t->LoadMap(saveName);
  RefreshLimitArea();
}

float CaptureAndSave::FrameSize(float m) {
  const float t = (m - 3.6f) / 4.2f;
  // Linear between two ends: m up to 3.6 gives 2.56, m from 7.8 on gives 4.9, and m = 5.7 gives t
  // = 0.5 and so 2.56 + 1.17 = 3.73.
  return t < 0 ? 2.56f : 2.56f + 2.34f * std::min(t, 1.0f);
}

void CaptureAndSave::RefreshLimitArea() {
  ToolControl* t = ToolControl::api;
  EditorBoard* b = board.get();
  engine::Camera* c = cam.get();
  if (!t || !b || !c) return;
  float minX = 999, maxX = -999, minY = 999, maxY = -999;
  for (const auto& [key, v] : t->cardViews) {
    const engine::Vec2 p = b->CellToWorld(v.pos);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The sizes were made for tiles a third of ours.
  const float units = EditorBoard::kZoomUnits;
  // The picture is square, so the longer side decides. The span is divided by `units` to suit
  // FrameSize, and its answer is multiplied by `units` again below.
  const float m = std::max(maxX - minX, maxY - minY) / units;
  engine::Log("m: " + std::to_string(m));
  // Stored as well as applied, because `capture` sets the same framing again just before the
  // picture.
  frameCentre_ = {0.5f * (minX + maxX), 0.5f * (minY + maxY), -10};
  frameSize_ = FrameSize(m) * units;
  c->transform()->SetPosition(frameCentre_);
  c->SetOrthographicSize(frameSize_);
}

// The chapter name becomes one folder level below root, so separators and the dot names are
// refused before the join, and the joined path is checked once more. `folder` may be set even when
// the answer is false.
bool CaptureAndSave::ChapterFolder(const fs::path& root, const std::string& chapter,
                                   fs::path& folder) {
  if (chapter.empty() || chapter.find_first_of("/\\") != std::string::npos || chapter == "." ||
      chapter == "..")
    return false;
  folder = root / chapter;
  return engine::platform::IsInside(root, folder);
}

// A colour c with alpha a shows as c * a on black and as c * a + 1 - a on white. The difference
// therefore gives a, and the black picture divided by a gives c. For example, 128 on black and 255
// on white give a = 128 / 255 and colour 255: half-transparent white.
engine::RgbaImage CaptureAndSave::Transparent(const engine::RgbaImage& onBlack,
                                              const engine::RgbaImage& onWhite) {
  engine::RgbaImage out;
  out.width = onBlack.width;
  out.height = onBlack.height;
  out.rgba.assign(onBlack.rgba.size(), 0);
  // Pictures of different sizes cannot be compared pixel by pixel; the result is then wholly
  // transparent.
  if (onWhite.rgba.size() != onBlack.rgba.size()) return out;
  for (size_t i = 0; i + 3 < onBlack.rgba.size(); i += 4) {
    const float k[4] = {onBlack.rgba[i] / 255.0f, onBlack.rgba[i + 1] / 255.0f,
                        onBlack.rgba[i + 2] / 255.0f, onBlack.rgba[i + 3] / 255.0f};
    // The smallest nonzero byte squares to about 1.5e-5, so this holds only when all four bytes
    // are 0. Such a pixel is taken from the white picture unchanged.
    if (k[0] * k[0] + k[1] * k[1] + k[2] * k[2] + k[3] * k[3] < 1e-10f) {
      std::copy_n(onWhite.rgba.begin() + long(i), 4, out.rgba.begin() + long(i));
      continue;
    }
    // What shows through is the difference of the two backgrounds; nothing
    // of the frame over a bare background (a = 0) stays transparent black
    // rather than a division by zero.
    const float a = std::clamp(k[0] + 1 - onWhite.rgba[i] / 255.0f, 0.0f, 1.0f);
    // Less than half a step of alpha would round to 0 anyway.
    if (a < 0.5f / 255.0f) continue;
    for (int ch = 0; ch < 3; ++ch)
      out.rgba[i + size_t(ch)] = uint8_t(std::lround(std::min(k[ch] / a, 1.0f) * 255.0f));
    out.rgba[i + 3] = uint8_t(std::lround(a * 255.0f));
  }
  return out;
}

// groupName is taken by value because the coroutine outlives its first suspension, and a reference
// might not.
engine::Task CaptureAndSave::capture(std::string groupName) {
  engine::Display* d = engine::Display::Get();
  engine::Camera* c = cam.get();
  if (!d || !c) {
    problems.push_back("no display to capture " + std::to_string(saveName));
    co_return;
  }
  engine::Log(std::to_string(d->width()) + "  " + std::to_string(d->height()));
  co_await engine::WaitForEndOfFrame();
  // The board follows the layout into its own rectangle every frame; the
  // picture is framed as the framing said.
  if (frameSize_ > 0) {
    c->transform()->SetPosition(frameCentre_);
    c->SetOrthographicSize(frameSize_);
  }
  // Kept so that the camera gets its own background back after the two pictures.
  const engine::Color background = c->backgroundColor();
  const bool clears = c->clearBackground();
  c->SetClearBackground(true);
  c->SetBackgroundColor(engine::Color::Black());
  d->SetClearColor(engine::Color::Black());
  const engine::RgbaImage onBlack = d->Capture(0, 0, kSize, kSize);
  c->SetBackgroundColor(engine::Color::White());
  d->SetClearColor(engine::Color::White());
  // There is no co_await between the two captures, so the coroutine does not give way to a new
  // frame and the pictures differ in their background alone.
  const engine::RgbaImage onWhite = d->Capture(0, 0, kSize, kSize);
  c->SetBackgroundColor(background);
  c->SetClearBackground(clears);
  d->SetClearColor(background);

  // The camera settings are back by now, so the early exits below leave nothing changed.
  const fs::path root = projectFolder / "MiniMap";
  fs::path folder;
  if (!ChapterFolder(root, groupName, folder)) {
    problems.push_back("chapter name '" + groupName + "' leads out of " + root.string());
    engine::LogError(problems.back());
    co_return;
  }
  engine::LogError("folderPath " + folder.string() + "/");
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / (std::to_string(saveName) + ".png");
  if (!engine::SavePng(Transparent(onBlack, onWhite), file)) {
    problems.push_back("cannot write " + file.string());
    engine::LogError(problems.back());
    co_return;
  }
  // Reached only after the PNG has been written, so `saved` lists no failed picture.
  saved.push_back(file);
}
