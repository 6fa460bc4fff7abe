#include "engine/video/VideoPlayer.h"

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {
// A frame falls due this much before its time: frame times summed in floats
// drift far less than that over a clip, and far less than a frame lasts.
constexpr double kDueSlack = 1e-3;
}  // namespace

bool VideoPlayer::PlaysOverDisplay() { return false; }

VideoPlayer::VideoPlayer() : decoder_(std::make_shared<VideoDecoder>()) {}
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Prepare() {
  if (prepared_) return;
  std::string error;
  if (!decoder_->Open(path_, error)) {
    Fail(error);
    return;
  }
  length_ = decoder_->length();
  if (!ShowFirstFrame()) return;
  prepared_ = true;
  prepareCompleted.Raise(this);
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (!prepared_) {
    Prepare();
    if (!prepared_) return;
  }
  if (ended_) {
    std::string error;
    if (!decoder_->Rewind(error)) {
      Fail("cannot rewind " + path_ + ": " + error);
      return;
    }
    if (!ShowFirstFrame()) return;
  }
  playing_ = true;
  // Called during a frame, this frame's time passed before the call.
  App* app = App::Current();
  playFrame_ = app && app->inFrame() ? Time::frameCount() : -1;
  if (app) app->RequestFrame();  // a paced loop steps while the clip plays
}

void VideoPlayer::Stop() {
  playing_ = false;
  if (!prepared_ || (time_ == 0 && !ended_)) return;
  std::string error;
  if (!decoder_->Rewind(error)) {
    Fail("cannot rewind " + path_ + ": " + error);
    return;
  }
  ShowFirstFrame();
}

double VideoPlayer::length() const {
  return prepared_ ? length_ : 0;
}
int VideoPlayer::width() const {
  return prepared_ ? decoder_->width() : 0;
}
int VideoPlayer::height() const {
  return prepared_ ? decoder_->height() : 0;
}

void VideoPlayer::SetTargetImage(ui::Image* image) {
  target_ = image;
  if (image && sprite_) image->SetSprite(sprite_);
}

void VideoPlayer::Update() {
  if (!playing_) return;
  RequestFrame();  // a paced loop steps while the clip plays
  if (Time::frameCount() == playFrame_) return;
  time_ += Time::deltaTime();
  if (!AdvanceTo(time_)) return;
  double end = length_;
  if (end <= 0 && decoderDone_) {
    // The file gave no length: the last frame's time plus one frame.
    const double rate = decoder_->frameRate();
    end = decoder_->currentTime() + (rate > 0 ? 1 / rate : 0);
  }
  if (end > 0 && time_ >= end) {
    time_ = end;
    playing_ = false;
    ended_ = true;
    loopPointReached.Raise(this);
  }
}

void VideoPlayer::Unprepare() {
  decoder_->Close();
  prepared_ = playing_ = ended_ = decoderDone_ = false;
  time_ = length_ = 0;
}

bool VideoPlayer::ShowFirstFrame() {
  time_ = 0;
  ended_ = decoderDone_ = false;
  std::string error;
  const VideoDecoder::Result r = decoder_->DecodeNext(error);
  if (r != VideoDecoder::Result::Frame) {
    Fail(r == VideoDecoder::Result::End ? "no frames in " + path_
                                        : "cannot decode " + path_ + ": " + error);
    return false;
  }
  decoder_->TakeNext();
  return ShowCurrent();
}

// Takes every frame due by `seconds` and converts only the last of them.
bool VideoPlayer::AdvanceTo(double seconds) {
  bool taken = false;
  while (!decoderDone_) {
    std::string error;
    const VideoDecoder::Result r = decoder_->DecodeNext(error);  // keeps a frame not yet due
    if (r == VideoDecoder::Result::End) {
      decoderDone_ = true;
      break;
    }
    if (r == VideoDecoder::Result::Error) {
      Fail("cannot decode " + path_ + ": " + error);
      return false;
    }
    if (decoder_->nextTime() > seconds + kDueSlack) break;
    decoder_->TakeNext();
    taken = true;
  }
  return !taken || ShowCurrent();
}

bool VideoPlayer::ShowCurrent() {
  if (!decoder_->ConvertCurrent(frame_)) {
    Fail("cannot convert a frame of " + path_);
    return false;
  }
  if (!texture_)
    texture_ = Texture::FromImage(frame_, path_);
  else
    texture_->Update(frame_);
  if (!sprite_ || sprite_->rect().w != texture_->width() ||
      sprite_->rect().h != texture_->height()) {
    sprite_ = Sprite::Create(texture_);
    if (ui::Image* image = target_.get()) image->SetSprite(sprite_);
  }
  return true;
}

}  // namespace engine
