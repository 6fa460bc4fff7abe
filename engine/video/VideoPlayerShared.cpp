#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/video/VideoPlayer.h"

// What the desktop's player (VideoPlayer.cpp, FFmpeg) and the browser's
// (VideoPlayerBrowser.cpp, the page's <video>) do alike.
namespace engine {

void VideoPlayer::SetClipPath(std::string path) {
  if (path == path_) return;
  Unprepare();
  path_ = std::move(path);
}

std::string VideoPlayer::BuiltinClipPath(std::string_view name) {
  const std::filesystem::path root = platform::ResourcesPath();
  const std::filesystem::path file = root / std::filesystem::path(name);
  if (name.empty() || !platform::IsInside(root, file)) return {};
  return file.string();
}

void VideoPlayer::Fail(const std::string& message) {
  const std::string text = "VideoPlayer: " + message;
  LogError(text);
  Unprepare();
  errorReceived.Raise(this, text);
}

}  // namespace engine
