#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ResourceHelper.h"
#include "game/content/Resources2.h"
#include "game/play/GameControl.h"
#include "game/progress/PlayerServices.h"

void AudioManager::LoadBuiltinClips() {
  auto load = [](const char* name) {
    return engine::AudioClip::LoadResource(std::string("sound/") + name);
  };
  audioSelected = load("selected");
  audioMatch = load("match");
  audioWin = load("win");
  audioSelectFail = load("select_fail");
  audioShuffle = load("shuffle");
  audioHint = load("hint");
  audioMap = load("map");
}

std::string AudioManager::TrackPath(const std::string& name) {
  std::string path = "audio/";
  for (char c : name) path += c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

// Subscriptions ------------------------------------------------------------------

void AudioManager::OnEnable() {
  GameControl* c = GameControl::Instance();
  c->CleanMap.AddOnce(this, &AudioManager::CleanMap);
  c->InitMap.AddOnce(this, &AudioManager::InitMap);
  c->OnMatched.AddOnce(this, &AudioManager::OnMatched);
  c->OnMatchAnim.AddOnce(this, &AudioManager::OnMatchAnimComplete);
  c->OnCardSelectChanged.AddOnce(this, &AudioManager::OnCardSelectChanged);
  c->OnUndo.AddOnce(this, &AudioManager::OnUndo);
  c->OnHint.AddOnce(this, &AudioManager::OnHint);
  c->OnSelectFail.AddOnce(this, &AudioManager::OnSelectFail);
  c->OnEnd.AddOnce(this, &AudioManager::OnEnd);
  c->OnShuffle.AddOnce(this, &AudioManager::OnShuffle);
  c->OnMusicSettingChanged.AddOnce(this, &AudioManager::MusicSettingChanged);
  c->OnBGMusicChanged.AddOnce(this, &AudioManager::OnBGMusicChanged);
  c->OnButtonClick.AddOnce(this, &AudioManager::OnButtonClick);
  c->ClearMapShuffle.AddOnce(this, &AudioManager::ClearMapShuffle);
  c->ResetupMapShuffle.AddOnce(this, &AudioManager::ResetupMapShuffle);
  c->LoadToolMap.AddOnce(this, &AudioManager::LoadMap);
  c->OnInterstitialAdOpen.AddOnce(this, &AudioManager::OnInterstitialAdOpen);
  c->OnInterstitialAdClose.AddOnce(this, &AudioManager::OnInterstitialAdClose);
}

// Kept while disabled, as the effects follow the game whatever screen shows.
void AudioManager::OnDestroy() {
  GameControl* c = GameControl::Instance();
  c->CleanMap.Remove(this, &AudioManager::CleanMap);
  c->InitMap.Remove(this, &AudioManager::InitMap);
  c->OnMatched.Remove(this, &AudioManager::OnMatched);
  c->OnMatchAnim.Remove(this, &AudioManager::OnMatchAnimComplete);
  c->OnCardSelectChanged.Remove(this, &AudioManager::OnCardSelectChanged);
  c->OnUndo.Remove(this, &AudioManager::OnUndo);
  c->OnHint.Remove(this, &AudioManager::OnHint);
  c->OnSelectFail.Remove(this, &AudioManager::OnSelectFail);
  c->OnEnd.Remove(this, &AudioManager::OnEnd);
  c->OnShuffle.Remove(this, &AudioManager::OnShuffle);
  c->OnMusicSettingChanged.Remove(this, &AudioManager::MusicSettingChanged);
  c->OnBGMusicChanged.Remove(this, &AudioManager::OnBGMusicChanged);
  c->OnButtonClick.Remove(this, &AudioManager::OnButtonClick);
  c->ClearMapShuffle.Remove(this, &AudioManager::ClearMapShuffle);
  c->ResetupMapShuffle.Remove(this, &AudioManager::ResetupMapShuffle);
  c->LoadToolMap.Remove(this, &AudioManager::LoadMap);
  c->OnInterstitialAdOpen.Remove(this, &AudioManager::OnInterstitialAdOpen);
  c->OnInterstitialAdClose.Remove(this, &AudioManager::OnInterstitialAdClose);
}

// Effects ------------------------------------------------------------------------

void AudioManager::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip || !SFXAudio || !PlayerServices::Instance()->AudioOn()) return;
  SFXAudio->PlayOneShot(clip);
}

void AudioManager::PlayMapAudio() {
  PlayEffect(audioMap);
}
void AudioManager::InitMap(int, const CardList&) {
  PlayMapAudio();
}
void AudioManager::OnMatched(int, int) {
  PlayEffect(audioSelected);
}
void AudioManager::OnMatchAnimComplete() {
  PlayEffect(audioMatch);
}
void AudioManager::OnCardSelectChanged(int, bool) {
  PlayEffect(audioSelected);
}
void AudioManager::OnUndo(std::shared_ptr<CardData>, std::shared_ptr<CardData>) {}
void AudioManager::OnHint(int, int) {
  PlayEffect(audioHint);
}
void AudioManager::OnSelectFail(const std::vector<int>&) {
  PlayEffect(audioSelectFail);
}
void AudioManager::OnEnd() {
  PlayEffect(audioWin);
}
void AudioManager::OnShuffle() {
  PlayEffect(audioShuffle);
}
void AudioManager::OnButtonClick() {
  PlayEffect(audioSelected);
}
void AudioManager::ClearMapShuffle(bool) {
  PlayMapAudio();
}
void AudioManager::ResetupMapShuffle() {
  PlayMapAudio();
}
void AudioManager::LoadMap(int) {
  PlayMapAudio();
}

// Music ------------------------------------------------------------------------------

void AudioManager::Start() {
  StartTask(StartUp());
}

engine::Task AudioManager::StartUp() {
  MusicSettingChanged();
  co_await engine::WaitForSeconds(kFirstTrackDelay);
  OnBGMusicChanged();
}

void AudioManager::MusicSettingChanged() {
  if (!bgAudio) return;
  engine::Tween::Kill(gameObject());
  const bool on = PlayerServices::Instance()->MusicOn();
  engine::AudioSource::FadeVolume(bgAudio.get(), on ? 1.0f : 0.0f, kMusicFade).SetId(gameObject());
  if (on && !bgAudio->isPlaying()) bgAudio->Play();
}

void AudioManager::OnInterstitialAdOpen() {
  if (!bgAudio || !PlayerServices::Instance()->MusicOn()) return;
  engine::Tween::Kill(gameObject());
  engine::AudioSource::FadeVolume(bgAudio.get(), kAdDuckVolume, kAdDuckFade).SetId(gameObject());
}

const std::vector<std::string>& AudioManager::audiosName() {
  static const std::vector<std::string> kNone;
  const auto& theme = ResourceHelper::Instance()->previewThemeSetting;
  return theme ? theme->audiosName : kNone;
}

void AudioManager::OnBGMusicChanged() {
  const int chosen = PlayerServices::Instance()->CurrentAudioIndex();
  const auto& names = audiosName();
  const int count = int(names.size());
  engine::Log("audio: " + std::to_string(count) + "  " + std::to_string(chosen));
  const int i = chosen - 1;
  if (i < 0 || count == 0) return;
  const std::string path = TrackPath(names[size_t(std::min(i, count - 1))]);
  auto request = Resources2::Load_AssetBundle<engine::assets::Sound>(path);
  if (!request) return;
  engine::Ref<AudioManager> self(this);
  request
      ->Set_OnComplete([self, path](const std::shared_ptr<engine::assets::Sound>& sound) {
        AudioManager* m = self.get();
        if (!m || !m->bgAudio || !sound) return;
        // Streamed: a track decoded whole is megabytes. The clip reads the
        // record's own bytes, which it keeps alive.
        auto clip = engine::AudioClip::FromShared(
            std::shared_ptr<const std::string>(sound, &sound->encoded), path,
            engine::AudioLoad::Streamed);
        if (!clip) return;
        m->bgAudio->SetClip(clip);
        if (PlayerServices::Instance()->MusicOn()) m->bgAudio->Play();
      })
      ->Set_OnError([path](const std::string& error) {
        engine::LogWarning("audio: no track " + path + ": " + error);
      });
}
