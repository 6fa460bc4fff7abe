#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
enum class MixerState { Closed, Open, Failed };
MixerState gState = MixerState::Closed;  // the mixer is process-wide
int gFrequency = 22050;
Uint16 gFormat = AUDIO_S16SYS;
int gChannels = 2;

// Which source owns each channel, so a reused channel is not stopped by a
// source that played on it long ago.
std::vector<const void*> gOwners;

int FreeChannel(const void* owner) {
  int ch = -1;
  for (int i = 0; i < int(gOwners.size()); ++i)
    if (!Mix_Playing(i) && !Mix_Paused(i)) {
      ch = i;
      break;
    }
  if (ch < 0) {
    int n = int(gOwners.size());
    Mix_AllocateChannels(n + 8);
    gOwners.resize(size_t(n + 8), nullptr);
    ch = n;
  }
  gOwners[size_t(ch)] = owner;
  return ch;
}
bool Owns(int ch, const void* owner) { return ch >= 0 && ch < int(gOwners.size()) && gOwners[size_t(ch)] == owner; }
// The source whose streamed clip the mixer's one music stream plays.
const void* gMusicOwner = nullptr;

// Seconds of sound in a WAV file of `fileSize` bytes that begins with `b`,
// from its header alone (0 when it is not one): decoding a whole track just
// to learn its length would double the memory it costs at load.
float WavLength(std::string_view b, uint64_t fileSize) {
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
  };
  auto u16 = [&](size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
  };
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return 0;
  uint32_t frameBytes = 0, rate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = u32(at + 4);
    if (id == "fmt " && at + 24 <= b.size()) {
      rate = u32(at + 12);
      frameBytes = u16(at + 10) * ((u16(at + 22) + 7) / 8);
    } else if (id == "data") {
      if (!frameBytes || !rate) return 0;
      const uint64_t bytes =
          std::min<uint64_t>(size, fileSize - std::min<uint64_t>(fileSize, at + 8));
      return float(double(bytes / frameBytes) / rate);
    }
    at += 8 + size + (size & 1);
  }
  return 0;
}
// Seconds of sound in an Ogg Vorbis file that begins with `head` and ends
// with `tail` (0 when it is not one): the sample rate from the stream's
// first page, the sample count from the granule position of its last page.
float OggLength(std::string_view head, std::string_view tail) {
  auto u32 = [](std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
  };
  if (head.size() < 28 || head.substr(0, 4) != "OggS") return 0;
  const size_t body = 27 + uint8_t(head[26]);  // after the segment table
  if (head.size() < body + 16 || head.substr(body, 7) != "\x01vorbis") return 0;
  const uint32_t rate = u32(head, body + 12);
  if (rate == 0) return 0;
  for (size_t end = tail.size(); end > 0;) {
    const size_t at = tail.rfind("OggS", end - 1);
    if (at == std::string_view::npos) break;
    end = at;
    if (at + 14 > tail.size() || tail[at + 4] != 0) continue;  // cut off, or not a page header
    const uint64_t granule = uint64_t(u32(tail, at + 6)) | uint64_t(u32(tail, at + 10)) << 32;
    if (granule != ~uint64_t(0)) return float(double(granule) / rate);  // -1: no packet ends there
  }
  return 0;
}

// Silent playback follows the wall clock: a clip lasts as long in real time
// whatever the game's clock does.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

float SoundLength(std::string_view head, std::string_view tail, uint64_t fileSize) {
  if (float wav = WavLength(head, fileSize); wav > 0) return wav;
  return OggLength(head, tail);
}

bool Audio::Open() {
  if (gState != MixerState::Closed) return gState == MixerState::Open;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("Audio: no sound device, playing silence: ") + SDL_GetError());
    gState = MixerState::Failed;
    return false;
  }
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    LogWarning(std::string("Audio: cannot open the mixer, playing silence: ") + Mix_GetError());
    gState = MixerState::Failed;
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_QuerySpec(&gFrequency, &gFormat, &gChannels);
  Mix_AllocateChannels(16);
  gOwners.assign(16, nullptr);
  gState = MixerState::Open;
  return true;
}

void Audio::Close() {
  if (gState == MixerState::Open) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
  }
  gOwners.clear();
  gMusicOwner = nullptr;
  gState = MixerState::Closed;
}

bool Audio::available() { return Open(); }

double Audio::MusicPosition() {
  if (gState != MixerState::Open || !gMusicOwner || !Mix_PlayingMusic()) return -1;
  const auto& clip = static_cast<const AudioSource*>(gMusicOwner)->clip();
  return clip && clip->music() ? std::max(0.0, Mix_GetMusicPosition(clip->music())) : -1;
}

// Clips

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view bytes, std::string name,
                                                AudioLoad load) {
  return FromShared(std::make_shared<const std::string>(bytes), std::move(name), load);
}

std::shared_ptr<AudioClip> AudioClip::FromShared(std::shared_ptr<const std::string> bytes,
                                                 std::string name, AudioLoad load) {
  if (!bytes) bytes = std::make_shared<const std::string>();
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->bytes_ = std::move(bytes);
  c->streamed_ = load == AudioLoad::Streamed;
  c->length_ = SoundLength(*c->bytes_, *c->bytes_, c->bytes_->size());  // silent runs need it too
  if (!c->EnsureDecoded() && Audio::available()) {
    LogWarning("Audio: not a sound clip: " + c->name_);
    return nullptr;
  }
  return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path, AudioLoad load) {
  if (load == AudioLoad::Streamed) {
    // Streamed from its file: only its head and tail are read now (an Ogg
    // page is at most 64 KiB, so the last one is within the tail).
    auto file = resources::Find(path);
    std::string head(4096, '\0'), tail(65536, '\0');
    SDL_RWops* rw = file ? SDL_RWFromFile(file->string().c_str(), "rb") : nullptr;
    if (!rw) {
      LogWarning("Audio: resource not found: " + std::string(path));
      return nullptr;
    }
    head.resize(SDL_RWread(rw, head.data(), 1, head.size()));
    const Sint64 size = SDL_RWsize(rw);
    const Sint64 tailAt = std::max<Sint64>(0, size - Sint64(tail.size()));
    tail.resize(SDL_RWseek(rw, tailAt, RW_SEEK_SET) == tailAt
                    ? SDL_RWread(rw, tail.data(), 1, tail.size())
                    : 0);
    SDL_RWclose(rw);
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::string(path);
    c->file_ = file->string();
    c->streamed_ = true;
    c->length_ = SoundLength(head, tail, uint64_t(std::max<Sint64>(size, 0)));
    if (!c->EnsureDecoded() && Audio::available()) {
      LogWarning("Audio: not a sound clip: " + c->name_);
      return nullptr;
    }
    return c;
  }
  auto bytes = resources::LoadBytes(path);
  if (!bytes) {
    LogWarning("Audio: resource not found: " + std::string(path));
    return nullptr;
  }
  return FromBytes(*bytes, std::string(path), load);
}

bool AudioClip::EnsureDecoded() {
  if (chunk_ || music_) return true;
  if (!Audio::Open()) return false;
  SDL_RWops* rw = file_.empty() ? SDL_RWFromConstMem(bytes_->data(), int(bytes_->size()))
                                : SDL_RWFromFile(file_.c_str(), "rb");
  if (streamed_) {
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;  // reads bytes_ as it plays
    if (music_ && length_ <= 0) length_ = float(std::max(0.0, Mix_MusicDuration(music_)));
    return music_ != nullptr;
  }
  chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  // The mixer converts in a buffer sized for its widest step (twice the
  // finished sound for our mono clips); keep only the sound.
  if (chunk_ && chunk_->allocated && chunk_->alen > 0)
    if (void* exact = SDL_realloc(chunk_->abuf, chunk_->alen))
      chunk_->abuf = static_cast<Uint8*>(exact);
  if (chunk_) bytes_.reset();  // the sound is all a decoded clip needs from now on
  if (chunk_ && length_ <= 0) {
    int frame = SDL_AUDIO_BITSIZE(gFormat) / 8 * gChannels;
    if (frame > 0) length_ = float(chunk_->alen / Uint32(frame)) / float(gFrequency);
  }
  return chunk_ != nullptr;
}

AudioClip::~AudioClip() {
  if (chunk_ && gState == MixerState::Open) Mix_FreeChunk(chunk_);
  if (music_ && gState == MixerState::Open) Mix_FreeMusic(music_);  // halts it if it plays
}

// Sources

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
  volume_ = math::Clamp01(v);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  ApplyVolume();
}

bool AudioSource::OwnsMusic() const {
  return gMusicOwner == this && gState == MixerState::Open;
}

void AudioSource::ApplyVolume() {
  if (gState != MixerState::Open) return;
  int vol = mute_ ? 0 : int(volume_ * MIX_MAX_VOLUME + 0.5f);
  if (Owns(channel_, this)) Mix_Volume(channel_, vol);
  if (OwnsMusic()) Mix_VolumeMusic(vol);
}

void AudioSource::Play() {
  Stop();
  if (!clip_) return;
  paused_ = false;
  if (clip_->streamed() && clip_->EnsureDecoded()) {
    gMusicOwner = this;  // whoever streamed before is cut off
    ApplyVolume();
    if (Mix_PlayMusic(clip_->music(), loop_ ? -1 : 0) != 0) gMusicOwner = nullptr;
  } else if (clip_->EnsureDecoded()) {
    channel_ = FreeChannel(this);
    ApplyVolume();
    if (Mix_PlayChannel(channel_, clip_->chunk(), loop_ ? -1 : 0) < 0) channel_ = -1;
  } else {
    silentUntil_ = loop_ ? 1e300 : Now() + clip_->length();
  }
}

void AudioSource::Stop() {
  if (Owns(channel_, this)) {
    Mix_HaltChannel(channel_);
    gOwners[size_t(channel_)] = nullptr;
  }
  if (OwnsMusic()) Mix_HaltMusic();
  if (gMusicOwner == this) gMusicOwner = nullptr;
  channel_ = -1;
  silentUntil_ = -1;
  paused_ = false;
}

void AudioSource::Pause() {
  if (Owns(channel_, this)) Mix_Pause(channel_);
  if (OwnsMusic()) Mix_PauseMusic();
  paused_ = true;
}

void AudioSource::UnPause() {
  if (Owns(channel_, this)) Mix_Resume(channel_);
  if (OwnsMusic()) Mix_ResumeMusic();
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (Owns(channel_, this)) return Mix_Playing(channel_) != 0;
  if (OwnsMusic()) return Mix_PlayingMusic() != 0;
  return silentUntil_ > Now();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  if (clip->EnsureDecoded()) {
    int ch = FreeChannel(this);
    int vol = mute_ ? 0 : int(math::Clamp01(volume_ * volumeScale) * MIX_MAX_VOLUME + 0.5f);
    Mix_Volume(ch, vol);
    if (Mix_PlayChannel(ch, clip->chunk(), 0) >= 0) shots_.push_back({ch, clip, 0});
  } else {
    shots_.push_back({-1, clip, Now() + clip->length()});
  }
}

int AudioSource::oneShotsPlaying() const {
  std::erase_if(shots_, [this](const Shot& s) {
    return s.channel >= 0 ? !(Owns(s.channel, this) && Mix_Playing(s.channel)) : s.until <= Now();
  });
  return int(shots_.size());
}

Tweener AudioSource::FadeVolume(AudioSource* source, float to, float duration) {
  Ref<AudioSource> ref(source);
  return Tween::To([ref] { return ref ? ref->volume() : 0.0f; },
                   [ref](float v) {
                     if (ref) ref->SetVolume(v);
                   },
                   to, duration)
      .SetTarget(source);
}

void AudioSource::OnDisable() {
  Stop();
  for (auto& s : shots_)
    if (Owns(s.channel, this)) Mix_HaltChannel(s.channel);
  shots_.clear();
}

void AudioSource::OnDestroy() { OnDisable(); }

}  // namespace engine
