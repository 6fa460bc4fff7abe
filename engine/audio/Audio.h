// Module: audio clips and sources
//
// Audio runs on SDL2_mixer. AudioClip is a decoded sound (WAV or OGG) from
// bytes or a built-in resource ("sound/match", "audio/moon_lake").
// AudioSource is a component that plays one clip at a time (with loop and
// volume) and any number of overlapping one-shots, each on its own mixer
// channel. When audio cannot be opened (no sound device and no dummy
// driver), that is logged once and everything keeps working in silence:
// sources still report playing for as long as their clip would last.
//
//   auto* music = go->AddComponent<engine::AudioSource>();
//   music->SetClip(engine::AudioClip::LoadResource("audio/moon_lake"));
//   music->SetLoop(true);  music->Play();
//   engine::AudioSource::FadeVolume(music, 0.0f, 1.0f);   // a volume tween
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  static std::shared_ptr<AudioClip> FromBytes(std::string_view bytes, std::string name = {});
  static std::shared_ptr<AudioClip> LoadResource(std::string_view path);
  ~AudioClip();

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  AudioClip() = default;
  std::string name_;
  std::string bytes_;  // kept to decode again if the mixer opens later
  float length_ = 0;
  Mix_Chunk* chunk_ = nullptr;
  friend class AudioSource;
  bool EnsureDecoded();
};

class Audio {
 public:
  // Opens the mixer once (done on first use); false when only silence is possible.
  static bool Open();
  static void Close();
  static bool available();
};

class AudioSource : public Component {
 public:
  // The main clip
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // stops the old one
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void SetVolume(float v);  // 0..1; applies to what is playing now too
  bool mute() const { return mute_; }
  void SetMute(bool m);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;

  // Overlapping one-shots at volume × scale
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  int oneShotsPlaying() const;

  // Tweens the volume (target: this source; id: as given, or the source).
  static Tweener FadeVolume(AudioSource* source, float to, float duration);

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyVolume();
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false, mute_ = false, paused_ = false;
  float volume_ = 1;
  int channel_ = -1;
  double silentUntil_ = -1;  // when audio is unavailable: when the clip would end
  struct Shot {
    int channel;
    std::shared_ptr<AudioClip> clip;
    double until;
  };
  mutable std::vector<Shot> shots_;
};

}  // namespace engine
