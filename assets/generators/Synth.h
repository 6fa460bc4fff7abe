// Sound effects and music, synthesised at 22 050 Hz, mono.
//
// Effects (sound/<name>.wav, 16-bit WAV): selected, match, win,
// select_fail, shuffle, hint, map. Music (audio/<name>.ogg, Ogg Vorbis):
// seamless loops named as the music list names them, lower-cased with "_"
// for blanks: "Bamboo Garden", "Moon Lake", "Tea House".
//
// The music is Vorbis because as WAV its half-minute loops were 4.5 MB of
// the browser page's download; the effects stay WAV: they are small, and
// their sharp attacks are what a lossy codec smears first.
#pragma once

#include <string>
#include <vector>

namespace art {

constexpr int kSampleRate = 22050;
// Vorbis VBR quality of the music (-0.1..1): about 36 kbit/s mono at 22 kHz.
constexpr float kMusicQuality = 0.6f;

const std::vector<std::string>& EffectNames();
const std::vector<std::string>& MusicNames();  // as shown to the player
std::string MusicFileStem(const std::string& name);  // "Moon Lake" -> "moon_lake"

std::vector<float> SynthEffect(const std::string& name);
std::vector<float> SynthMusic(int track);  // 0-based

bool WriteWav(const std::string& path, const std::vector<float>& samples);
bool WriteOgg(const std::string& path, const std::vector<float>& samples, float quality);
bool WriteSounds(const std::string& root);
bool WriteMusic(const std::string& root, int track);

}  // namespace art
