// Module: audio clips and sources
//
// Audio runs on SDL2_mixer. AudioClip is a sound (WAV or OGG) from bytes or
// a built-in resource ("sound/match", "audio/moon_lake"): decoded whole
// (effects, played on a channel each) or streamed (music: only the file is
// held, decoded as it plays; one streamed clip sounds at a time).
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
typedef struct _Mix_Music Mix_Music;

namespace engine {

enum class AudioLoad { Decoded, Streamed };

class AudioClip {
 public:
  static std::shared_ptr<AudioClip> FromBytes(std::string_view bytes, std::string name = {},
                                              AudioLoad load = AudioLoad::Decoded);
  // The same, holding bytes someone else keeps too (a track stays in its
  // pack's record): one copy of the music in memory, not two.
  static std::shared_ptr<AudioClip> FromShared(std::shared_ptr<const std::string> bytes,
                                               std::string name = {},
                                               AudioLoad load = AudioLoad::Decoded);
  static std::shared_ptr<AudioClip> LoadResource(std::string_view path,
                                                 AudioLoad load = AudioLoad::Decoded);
  ~AudioClip();

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  bool streamed() const { return streamed_; }
  Mix_Chunk* chunk() const { return chunk_; }  // decoded clips, once the mixer is open
  Mix_Music* music() const { return music_; }  // streamed clips, once the mixer is open

 private:
  AudioClip() = default;
  std::string name_;
  // Decoded when the mixer opens, if it was not open yet; a stream reads
  // from it. Null for a clip streamed from its file, and for one decoded.
  std::shared_ptr<const std::string> bytes_;
  std::string file_;   // a streamed resource reads its file instead, holding nothing
  float length_ = 0;
  bool streamed_ = false;
  Mix_Chunk* chunk_ = nullptr;
  Mix_Music* music_ = nullptr;
  friend class AudioSource;
  bool EnsureDecoded();
};

// Seconds of sound in a WAV or Ogg Vorbis file of `fileSize` bytes, read
// from its first bytes (`head`) and, for Ogg, its last (`tail`: the last
// page, within 64 KiB of the end); 0 when neither tells it.
float SoundLength(std::string_view head, std::string_view tail, uint64_t fileSize);

class Audio {
 public:
  // Opens the mixer once (done on first use); false when only silence is possible.
  static bool Open();
  static void Close();
  static bool available();
  // Seconds into the track the mixer's one music stream plays; negative
  // while it plays none.
  static double MusicPosition();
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
  bool OwnsMusic() const;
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
