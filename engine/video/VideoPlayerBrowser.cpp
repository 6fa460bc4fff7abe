#include <emscripten.h>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"

// The browser's player: FFmpeg is not built for the page, and the browser
// decodes WebM itself, in hardware where it can. The clip's bytes (from the
// preloaded resources; the intro's from beside the page) become a blob URL for a muted <video> element laid
// over the canvas by the page's script (web/pre.js); each frame asks it how
// far it got, and its end is reported as the desktop's decoder reports it.
// The element keeps the last frame until the player goes away, so the
// scene that follows replaces it without a flash.
namespace engine {
namespace {

// What the page says of its clip (Module.mahjongVideo.state).
enum ClipState { kLoading = 0, kPlaying = 1, kEnded = 2, kFailed = 3 };

int PageOpen(const std::string& path) {
  return EM_ASM_INT({ return Module.mahjongVideo.open(UTF8ToString($0)); }, path.c_str());
}
void PagePlay(int id) { EM_ASM({ Module.mahjongVideo.play($0); }, id); }
void PageRewind(int id) { EM_ASM({ Module.mahjongVideo.rewind($0); }, id); }
int PageClipState(int id) { return EM_ASM_INT({ return Module.mahjongVideo.state($0); }, id); }
double PageTime(int id) { return EM_ASM_DOUBLE({ return Module.mahjongVideo.time($0); }, id); }
double PageLength(int id) { return EM_ASM_DOUBLE({ return Module.mahjongVideo.length($0); }, id); }
int PageSize(int id, int axis) {
  return EM_ASM_INT({ return Module.mahjongVideo.size($0, $1); }, id, axis);
}
void PageClose(int id) { EM_ASM({ Module.mahjongVideo.close($0); }, id); }

}  // namespace

bool VideoPlayer::PlaysOverDisplay() { return true; }

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() {
  if (pageVideo_) PageClose(pageVideo_);
}

void VideoPlayer::Prepare() {
  if (prepared_) return;
  // The page finds the clip: in the preloaded files, or, the intro, beside
  // the page (it is not preloaded twice).
  pageVideo_ = path_.empty() ? 0 : PageOpen(path_);
  if (!pageVideo_) {
    Fail("cannot open " + path_ + ": no such file");
    return;
  }
  prepared_ = true;
  prepareCompleted.Raise(this);
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (!prepared_) {
    Prepare();
    if (!prepared_) return;
  }
  if (ended_) PageRewind(pageVideo_);
  ended_ = false;
  time_ = 0;
  playing_ = true;
  PagePlay(pageVideo_);
  if (App* app = App::Current()) app->RequestFrame();
}

void VideoPlayer::Stop() {
  playing_ = false;
  if (!prepared_) return;
  PageRewind(pageVideo_);
  time_ = 0;
  ended_ = false;
}

double VideoPlayer::length() const { return prepared_ ? PageLength(pageVideo_) : 0; }
int VideoPlayer::width() const { return prepared_ ? PageSize(pageVideo_, 0) : 0; }
int VideoPlayer::height() const { return prepared_ ? PageSize(pageVideo_, 1) : 0; }

void VideoPlayer::SetTargetImage(ui::Image* image) { target_ = image; }

void VideoPlayer::Update() {
  if (!playing_) return;
  RequestFrame();  // the page's clip moves on its own; we look at it every frame
  time_ = PageTime(pageVideo_);
  const int state = PageClipState(pageVideo_);
  if (state == kFailed) {
    Fail("the browser cannot play " + path_);
    return;
  }
  if (state == kEnded) {
    playing_ = false;
    ended_ = true;
    loopPointReached.Raise(this);
  }
}

void VideoPlayer::Unprepare() {
  if (pageVideo_) PageClose(pageVideo_);
  pageVideo_ = 0;
  prepared_ = playing_ = ended_ = false;
  time_ = 0;
}

}  // namespace engine
