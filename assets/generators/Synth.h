// Sound effects and music, synthesised: 22 050 Hz, mono, 16-bit WAV.
//
// Effects (sound/<name>.wav): selected, match, win, select_fail, shuffle,
// hint, map. Music (audio/<name>.wav): seamless loops named as the music
// list names them, lower-cased with "_" for blanks: "Bamboo Garden",
// "Moon Lake", "Tea House".
#pragma once

#include <string>
#include <vector>

namespace art {

constexpr int kSampleRate = 22050;

const std::vector<std::string>& EffectNames();
const std::vector<std::string>& MusicNames();  // as shown to the player
std::string MusicFileStem(const std::string& name);  // "Moon Lake" -> "moon_lake"

std::vector<float> SynthEffect(const std::string& name);
std::vector<float> SynthMusic(int track);  // 0-based

bool WriteWav(const std::string& path, const std::vector<float>& samples);
bool WriteSounds(const std::string& root);
bool WriteMusic(const std::string& root, int track);

}  // namespace art
