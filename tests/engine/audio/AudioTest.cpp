// Audio sources with the dummy driver: play, stop, loop, one-shots, fades.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include <chrono>
#include <thread>

#include "engine/assets/BuiltinResources.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

class Sound : public ::testing::Test {
 protected:
  App app{AppOptions::Headless()};
  AudioSource* source = GameObject::Create("Audio")->AddComponent<AudioSource>();
};

TEST_F(Sound, TheGeneratedClipsLoad) {
  for (const char* path : {"sound/selected", "sound/match", "sound/win", "sound/select_fail", "sound/shuffle",
                           "sound/hint", "sound/map", "audio/bamboo_garden", "audio/moon_lake", "audio/tea_house"}) {
    auto clip = AudioClip::LoadResource(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_GT(clip->length(), 0.1f) << path;
  }
  EXPECT_GE(AudioClip::LoadResource("audio/moon_lake")->length(), 20.0f);
  EXPECT_EQ(AudioClip::LoadResource("sound/no_such_sound"), nullptr);
}

TEST_F(Sound, ADecodedEffectHoldsItsSoundAndNothingMore) {
  auto bytes = resources::LoadBytes("sound/win");
  ASSERT_TRUE(bytes);
  auto shared = std::make_shared<const std::string>(*bytes);
  std::weak_ptr<const std::string> watch = shared;
  auto clip = AudioClip::FromShared(std::move(shared), "win");
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(clip->chunk(), nullptr);
  EXPECT_TRUE(watch.expired()) << "the encoded bytes go once decoded";
  EXPECT_GT(clip->length(), 1.0f);
  // The mixer's own decode of the same bytes: same sound, in a buffer made
  // for its conversion steps (twice the sound for a mono clip).
  Mix_Chunk* plain = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(clip->chunk()->alen, plain->alen);
  EXPECT_EQ(std::memcmp(clip->chunk()->abuf, plain->abuf, plain->alen), 0);
  EXPECT_LT(malloc_usable_size(clip->chunk()->abuf), size_t(plain->alen) + 4096);
  Mix_FreeChunk(plain);
}

TEST_F(Sound, ASourcePlaysItsClipUntilStopped) {
  for (AudioLoad load : {AudioLoad::Decoded, AudioLoad::Streamed}) {
    SCOPED_TRACE(load == AudioLoad::Streamed ? "streamed" : "decoded");
    source->SetClip(AudioClip::LoadResource("audio/tea_house", load));
    source->SetLoop(true);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(Sound, AStreamedTrackOnSharedBytesKeepsThemWhileItPlays) {
  auto file = resources::LoadBytes("audio/moon_lake");
  ASSERT_TRUE(file);
  auto bytes = std::make_shared<const std::string>(*file);
  std::weak_ptr<const std::string> watch = bytes;
  auto clip = AudioClip::FromShared(std::move(bytes), "moon_lake", AudioLoad::Streamed);
  ASSERT_NE(clip, nullptr);
  EXPECT_GE(clip->length(), 20.0f);
  EXPECT_FALSE(watch.expired()) << "the clip holds the bytes the stream reads";
  source->SetClip(clip);
  clip.reset();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  source->SetClip(nullptr);
  EXPECT_TRUE(watch.expired()) << "and lets them go with the clip";
}

TEST_F(Sound, AShortClipEndsByItself) {
  source->SetClip(AudioClip::LoadResource("sound/selected"));  // under 0.2 s
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  for (int i = 0; i < 100 && source->isPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sound, OneShotsOverlapAndLeaveTheMainClipAlone) {
  source->SetClip(AudioClip::LoadResource("audio/moon_lake"));
  source->Play();
  auto match = AudioClip::LoadResource("sound/match");
  source->PlayOneShot(match);
  source->PlayOneShot(match);
  EXPECT_EQ(source->oneShotsPlaying(), 2);
  EXPECT_TRUE(source->isPlaying());
  source->gameObject()->SetActive(false);  // disabling silences everything
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sound, AVolumeFadeReachesItsEndWithoutStoppingTheSource) {
  source->SetClip(AudioClip::LoadResource("audio/bamboo_garden"));
  source->SetLoop(true);
  source->Play();
  AudioSource::FadeVolume(source, 0.0f, 1.0f);
  app.RunFor(0.5);
  EXPECT_GT(source->volume(), 0.0f);
  EXPECT_LT(source->volume(), 1.0f);
  app.RunFor(0.6);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(Sound, OneStreamedTrackSoundsAtATime) {
  auto track = AudioClip::LoadResource("audio/moon_lake", AudioLoad::Streamed);
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->streamed());
  EXPECT_EQ(track->chunk(), nullptr) << "never decoded whole";
  EXPECT_NEAR(track->length(), AudioClip::LoadResource("audio/moon_lake")->length(), 0.01f)
      << "the same length, read from the header";
  source->SetClip(track);
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // A second source's track cuts the first off.
  auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
  other->SetClip(AudioClip::LoadResource("audio/tea_house", AudioLoad::Streamed));
  other->Play();
  EXPECT_TRUE(other->isPlaying());
  EXPECT_FALSE(source->isPlaying());
  source->Stop();  // not its stream any more: leaves the other alone
  EXPECT_TRUE(other->isPlaying());
  other->gameObject()->SetActive(false);
  EXPECT_FALSE(other->isPlaying());
}

// The music is Ogg Vorbis: its length comes from the stream's pages
// without decoding it (silent runs time their clips by it), and agrees
// with what the decoder finds.
TEST_F(Sound, AnOggTracksLengthFromItsPagesIsTheDecodersLength) {
  for (const char* path : {"audio/bamboo_garden", "audio/moon_lake", "audio/tea_house"}) {
    SCOPED_TRACE(path);
    auto file = resources::LoadBytes(path);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->substr(0, 4), "OggS");
    const std::string_view bytes = *file;
    const float length = SoundLength(bytes.substr(0, 4096), bytes.substr(bytes.size() - 65536), bytes.size());
    auto streamed = AudioClip::LoadResource(path, AudioLoad::Streamed);
    ASSERT_NE(streamed, nullptr);
    ASSERT_NE(streamed->music(), nullptr);
    EXPECT_NEAR(length, Mix_MusicDuration(streamed->music()), 0.001);
    EXPECT_FLOAT_EQ(streamed->length(), length);
  }
}

TEST_F(Sound, ASoundsLengthIsZeroWhenItsBytesDoNotTellIt) {
  auto file = resources::LoadBytes("audio/moon_lake");
  ASSERT_TRUE(file);
  const std::string_view ogg = *file;
  const std::string_view firstPage = ogg.substr(0, 58);  // no sample ends on it
  struct Case {
    const char* what;
    std::string_view head, tail;
  };
  const Case cases[] = {
      {"not a sound", "neither RIFF nor Ogg, just text long enough to be read", ""},
      {"an Ogg stream cut inside its first page header", ogg.substr(0, 20), ogg.substr(0, 20)},
      {"an Ogg head with no page after it", ogg.substr(0, 4096), firstPage},
      {"an Ogg tail without its head", ogg.substr(ogg.size() - 4096), ogg.substr(ogg.size() - 4096)},
  };
  for (const Case& c : cases) EXPECT_EQ(SoundLength(c.head, c.tail, ogg.size()), 0.0f) << c.what;
}

TEST_F(Sound, EffectsStillPlayBesideAStreamedTrack) {
  source->SetClip(AudioClip::LoadResource("audio/bamboo_garden", AudioLoad::Streamed));
  source->Play();
  source->PlayOneShot(AudioClip::LoadResource("sound/match"));
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace engine
