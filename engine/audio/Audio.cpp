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
// Silent playback follows the wall clock: a clip lasts as long in real time
// whatever the game's clock does.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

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
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
  }
  gOwners.clear();
  gState = MixerState::Closed;
}

bool Audio::available() { return Open(); }

// Clips

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view bytes, std::string name) {
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->bytes_.assign(bytes);
  // The length from a WAV header without the mixer (silent runs need it).
  SDL_AudioSpec format;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(c->bytes_.data(), int(c->bytes_.size()));
  if (rw && SDL_LoadWAV_RW(rw, 1, &format, &buf, &len)) {
    int frame = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (frame > 0 && format.freq > 0) c->length_ = float(len / Uint32(frame)) / float(format.freq);
    SDL_FreeWAV(buf);
  }
  if (!c->EnsureDecoded() && Audio::available()) {
    LogWarning("Audio: not a sound clip: " + c->name_);
    return nullptr;
  }
  return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
  auto bytes = resources::LoadBytes(path);
  if (!bytes) {
    LogWarning("Audio: resource not found: " + std::string(path));
    return nullptr;
  }
  return FromBytes(*bytes, std::string(path));
}

bool AudioClip::EnsureDecoded() {
  if (chunk_) return true;
  if (!Audio::Open()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
  chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk_ && length_ <= 0) {
    int frame = SDL_AUDIO_BITSIZE(gFormat) / 8 * gChannels;
    if (frame > 0) length_ = float(chunk_->alen / Uint32(frame)) / float(gFrequency);
  }
  return chunk_ != nullptr;
}

AudioClip::~AudioClip() {
  if (chunk_ && gState == MixerState::Open) Mix_FreeChunk(chunk_);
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

void AudioSource::ApplyVolume() {
  if (gState != MixerState::Open) return;
  int vol = mute_ ? 0 : int(volume_ * MIX_MAX_VOLUME + 0.5f);
  if (Owns(channel_, this)) Mix_Volume(channel_, vol);
}

void AudioSource::Play() {
  Stop();
  if (!clip_) return;
  paused_ = false;
  if (clip_->EnsureDecoded()) {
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
  channel_ = -1;
  silentUntil_ = -1;
  paused_ = false;
}

void AudioSource::Pause() {
  if (Owns(channel_, this)) Mix_Pause(channel_);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (Owns(channel_, this)) Mix_Resume(channel_);
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (Owns(channel_, this)) return Mix_Playing(channel_) != 0;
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
