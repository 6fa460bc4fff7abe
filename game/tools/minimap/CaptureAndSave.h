// The level pictures, captured: every chapter's levels shown one by one in
// the level editor's view, framed by the camera and saved as 128 x 128 PNGs
// with a transparent background, one folder per chapter, each picture named
// by its level id (the names the chapter picture atlases use).
//
// Each level's faces are dealt from a seed of its own id, so its picture
// is the same whichever chapters are walked with it, and in which order.
//
// The framing's sizes are for a view 128 pixels high: the walk runs on a
// display of that size (`mahjong-tools capture` opens one; the tools scene
// makes its own so for the walk and hides its panels meanwhile).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "game/progress/GroupData.h"

class EditorBoard;
struct TileSet;

class CaptureAndSave : public engine::Component {
 public:
  static constexpr int kSize = 128;

  int saveName = 0;  // the level being captured; names its picture
  // Pictures go to projectFolder/"MiniMap"/<chapter>/<id>.png.
  std::filesystem::path projectFolder;
  // Where layouts come from: the chapters' content packs, or, when set,
  // map_<id>.json files of this folder (of a chapter's own, if it has one).
  std::filesystem::path layoutsFolder;
  std::map<std::string, std::filesystem::path> chapterFolders;
  // The chapters to walk; the game's chapter table when empty at the start.
  std::vector<std::shared_ptr<GroupData>> chapters;
  // The tile set the board draws with during the walk; null: the one the
  // content packs deliver for the player's choice.
  std::shared_ptr<TileSet> tileSet;
  engine::Ref<EditorBoard> board;
  engine::Ref<engine::Camera> cam;
  float startWait = 3;  // seconds before the first level

  std::vector<std::string> problems;  // chapters refused, pictures not written
  std::vector<std::filesystem::path> saved;
  bool running() const { return walk_.IsRunning(); }

  // Developer commands
  void Capture();   // starts the walk over every chapter
  void LoadNext();  // shows the next level id and frames it

  // Framing
  void RefreshLimitArea();
  // The camera's half height for a layout m units across at most (the
  // units of a view made for tiles a third of ours): 2.56 to 4.9.
  static float FrameSize(float m);
  // A picture from two renders of one frame, on black and on white: the
  // background becomes transparent, half-covered pixels half opaque.
  static engine::RgbaImage Transparent(const engine::RgbaImage& onBlack,
                                       const engine::RgbaImage& onWhite);
  // The folder of a chapter's pictures below `root`; false for a name
  // that is empty or leads out of it.
  static bool ChapterFolder(const std::filesystem::path& root, const std::string& chapter,
                            std::filesystem::path& folder);

 private:
  engine::Task walk();
  engine::Task capture(std::string groupName);
  void Show(const std::string& chapter, int id);

  engine::Vec3 frameCentre_;
  float frameSize_ = 0;
  engine::TaskHandle walk_;
};
