// Module: video playback
//
// VideoPlayer is a component that plays one clip file into a texture, and
// from there into a UI image: the intro clip at start-up. Playback is paced
// by the world's frame time (scaled delta time), so a headless run on the
// manual clock plays deterministically: after 1 s of frame time the frame
// at 1 s is shown, and the end is reported after length() seconds. Frames
// are decoded as they fall due, never more than one ahead; when a frame
// takes long, the frames passed over are decoded but not converted.
//
//   auto* player = go->AddComponent<engine::VideoPlayer>();
//   player->SetClipPath(engine::VideoPlayer::BuiltinClipPath("video/intro.webm"));
//   player->SetTargetImage(image);
//   player->loopPointReached.Add(this, &ShowLogo::OnClipEnd);
//   player->Play();
//
// Events are raised by the call that causes them: prepareCompleted and
// errorReceived from Prepare() (or Play() preparing), loopPointReached from
// the frame update that reaches the end. Add callbacks before preparing.
// A clip that cannot be played (missing file, not a video, broken data)
// raises errorReceived with the reason, logs it as an error, and leaves the
// player stopped and unprepared: the caller carries on without it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class VideoDecoder;

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // The clip
  void SetClipPath(std::string path);  // a file path; unprepares the old clip
  const std::string& clipPath() const { return path_; }
  // A clip among the built-in resources: "video/intro.webm" (empty when the
  // name leaves the resources folder).
  static std::string BuiltinClipPath(std::string_view name);

  // Preparing: opens the file, finds the video, decodes the first frame
  void Prepare();
  bool isPrepared() const { return prepared_; }

  // Playing
  void Play();  // prepares first when needed; after the end, plays again from the start
  void Stop();  // stops and goes back to the first frame
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }  // seconds played
  double length() const;                 // seconds; 0 until prepared
  int width() const;
  int height() const;

  // Where the clip shows: false where its frames are drawn into the target
  // image (the desktop); true where the browser's page plays it in an
  // element of its own laid over the whole display, which hides whatever
  // the display draws meanwhile.
  static bool PlaysOverDisplay();

  // Showing: the current frame in a UI image, through the texture
  void SetTargetImage(ui::Image* image);
  ui::Image* targetImage() const { return target_.get(); }
  std::shared_ptr<Texture> texture() const { return texture_; }

  // Events
  Event<VideoPlayer*> prepareCompleted;
  Event<VideoPlayer*> loopPointReached;  // once per playback, at the end of the clip
  Event<VideoPlayer*, const std::string&> errorReceived;

 protected:
  void Update() override;

 private:
  void Fail(const std::string& message);
  bool ShowFirstFrame();
  bool AdvanceTo(double seconds);
  bool ShowCurrent();
  void Unprepare();

  std::string path_;
  // Shared rather than unique: its deleter is fixed where it is made, so
  // the browser's player (VideoPlayerBrowser.cpp), which plays the clip in
  // the page's own <video> element and has no decoder, needs none of its code.
  std::shared_ptr<VideoDecoder> decoder_;
  int pageVideo_ = 0;  // the browser's <video> element, by the page's number; 0: none
  bool prepared_ = false;
  bool playing_ = false;
  bool ended_ = false;        // the end was reached (and reported)
  bool decoderDone_ = false;  // every frame of the file has been decoded
  double time_ = 0;
  double length_ = 0;
  int64_t playFrame_ = -1;  // frame Play() was called in: time starts with the next one
  RgbaImage frame_;         // the current frame as RGBA, reused
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Sprite> sprite_;
  Ref<ui::Image> target_;
};

}  // namespace engine
