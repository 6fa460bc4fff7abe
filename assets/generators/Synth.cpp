#include "assets/generators/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <vorbis/vorbisenc.h>

#include "assets/generators/Raster.h"  // Hash, MakeDirs

namespace art {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRate = float(kSampleRate);

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

std::vector<float> Silence(float seconds) { return std::vector<float>(size_t(seconds * kRate), 0.0f); }

// Adds a voice at `start` seconds; wraps around the end when `loop` so a
// music loop's tails sound at its start.
void Add(std::vector<float>& out, const std::vector<float>& v, float start, float gain, bool loop = false) {
  size_t s = size_t(start * kRate);
  for (size_t i = 0; i < v.size(); ++i) {
    size_t j = s + i;
    if (j >= out.size()) {
      if (!loop) break;
      j %= out.size();
    }
    out[j] += v[i] * gain;
  }
}

// A bell: a few inharmonic partials with an exponential decay.
std::vector<float> Bell(float freq, float seconds, float decay) {
  std::vector<float> v(size_t(seconds * kRate));
  const float partials[4][2] = {{1, 1}, {2.01f, 0.45f}, {3.02f, 0.22f}, {4.17f, 0.12f}};
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate, s = 0;
    for (auto& p : partials) s += p[1] * std::sin(2 * kPi * freq * p[0] * t) * std::exp(-t * decay * p[0]);
    float attack = std::min(1.0f, t * 400);
    v[i] = s * attack * 0.5f;
  }
  return v;
}

// A plucked string (Karplus-Strong), deterministic through the seed.
std::vector<float> Pluck(float freq, float seconds, uint64_t seed, float damping = 0.996f) {
  std::vector<float> v(size_t(seconds * kRate));
  size_t n = std::max<size_t>(2, size_t(kRate / freq));
  std::vector<float> ring(n);
  Hash h(seed);
  for (auto& r : ring) r = h.Range(-1, 1);
  for (size_t i = 0, k = 0; i < v.size(); ++i, k = (k + 1) % n) {
    float next = ring[(k + 1) % n];
    v[i] = ring[k];
    ring[k] = damping * 0.5f * (ring[k] + next);
  }
  float fade = 0.02f * kRate;  // no click at the cut
  for (size_t i = 0; i < v.size() && i < fade; ++i) v[v.size() - 1 - i] *= i / fade;
  return v;
}

// A soft pad: detuned sines with slow attack and release.
std::vector<float> Pad(float freq, float seconds) {
  std::vector<float> v(size_t(seconds * kRate));
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    float env = std::min({1.0f, t / 0.6f, (seconds - t) / 0.8f});
    float s = std::sin(2 * kPi * freq * t) + 0.6f * std::sin(2 * kPi * freq * 1.004f * t) +
              0.3f * std::sin(2 * kPi * freq * 2.0f * t + 0.5f);
    v[i] = s * std::max(env, 0.0f) * 0.3f;
  }
  return v;
}

// A short wooden knock: a pitched thump plus a burst of noise.
std::vector<float> Knock(float freq, float seconds, uint64_t seed) {
  std::vector<float> v(size_t(seconds * kRate));
  Hash h(seed);
  float lp = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    lp += 0.35f * (h.Range(-1, 1) - lp);
    float tone = std::sin(2 * kPi * freq * t) * std::exp(-t * 40);
    float noise = lp * std::exp(-t * 90);
    v[i] = (0.7f * tone + 0.6f * noise) * std::min(1.0f, t * 2000);
  }
  return v;
}

void Normalise(std::vector<float>& v, float peak) {
  float m = 0;
  for (float s : v) m = std::max(m, std::abs(s));
  if (m > 0)
    for (float& s : v) s *= peak / m;
}

}  // namespace

const std::vector<std::string>& EffectNames() {
  static const std::vector<std::string> names = {"selected", "match", "win", "select_fail",
                                                 "shuffle",  "hint",  "map"};
  return names;
}

const std::vector<std::string>& MusicNames() {
  static const std::vector<std::string> names = {"Bamboo Garden", "Moon Lake", "Tea House"};
  return names;
}

std::string MusicFileStem(const std::string& name) {
  std::string s;
  for (char c : name) s += c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<float> SynthEffect(const std::string& name) {
  std::vector<float> out;
  if (name == "selected") {
    out = Silence(0.18f);
    Add(out, Knock(820, 0.18f, 1), 0, 1);
    Add(out, Bell(1640, 0.18f, 30), 0, 0.25f);
  } else if (name == "match") {
    out = Silence(0.7f);
    Add(out, Bell(Midi(79), 0.7f, 6), 0, 0.8f);
    Add(out, Bell(Midi(86), 0.6f, 6), 0.08f, 0.7f);
  } else if (name == "win") {
    out = Silence(2.2f);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Add(out, Bell(Midi(notes[i]), 1.0f, 4), i * 0.13f, 0.6f);
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f}) Add(out, Bell(Midi(n), 1.6f, 2.2f), 0.6f, 0.35f);
    Add(out, Pad(Midi(60), 1.6f), 0.6f, 0.5f);
  } else if (name == "select_fail") {
    out = Silence(0.28f);
    for (size_t i = 0; i < out.size(); ++i) {
      float t = i / kRate, f = 180 - 220 * t;
      float sq = std::sin(2 * kPi * f * t) + 0.3f * std::sin(2 * kPi * 3 * f * t);
      out[i] = sq * std::exp(-t * 12) * std::min(1.0f, t * 800);
    }
  } else if (name == "shuffle") {
    out = Silence(0.9f);
    Hash h(7);
    for (int i = 0; i < 16; ++i) Add(out, Knock(h.Range(500, 1100), 0.1f, 100 + i), i * 0.048f + h.Range(0, 0.02f), 0.6f);
  } else if (name == "hint") {
    out = Silence(0.8f);
    const float notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) Add(out, Bell(Midi(notes[i]), 0.5f, 9), i * 0.07f, 0.45f);
  } else if (name == "map") {
    out = Silence(0.7f);
    for (int i = 0; i < 10; ++i) Add(out, Knock(600 + 40 * i, 0.12f, 200 + i), i * 0.05f, 0.5f - 0.03f * i);
  }
  Normalise(out, 0.8f);
  return out;
}

std::vector<float> SynthMusic(int track) {
  // Each track: a tempo, a key, a four-chord progression over pentatonic
  // melodies. Chords are scale degrees of the major pentatonic's parent key.
  struct Tune {
    float bpm;
    int key;          // MIDI note of the tonic
    int bars;
    int chords[4];    // semitone offsets of the chord roots
    bool minor[4];
    uint64_t seed;
    float pluckGain, padGain, bellGain;
  };
  static const Tune tunes[3] = {
      {84, 62, 12, {0, 9, 5, 7}, {false, true, false, false}, 11, 0.55f, 0.22f, 0.0f},
      {66, 57, 8, {0, 8, 3, 10}, {true, false, false, false}, 23, 0.35f, 0.35f, 0.3f},
      {100, 65, 16, {0, 5, 9, 7}, {false, false, true, false}, 37, 0.6f, 0.15f, 0.15f},
  };
  const Tune& t = tunes[std::clamp(track, 0, 2)];
  float beat = 60.0f / t.bpm, bar = 4 * beat, length = t.bars * bar;
  std::vector<float> out = Silence(length);
  Hash h(t.seed);
  static const int pent[5] = {0, 2, 4, 7, 9};
  int prev = 2;
  for (int b = 0; b < t.bars; ++b) {
    int root = t.key + t.chords[b % 4];
    int third = t.minor[b % 4] ? 3 : 4;
    float at = b * bar;
    // Pad chord and bass.
    for (int iv : {0, third, 7}) Add(out, Pad(Midi(root - 12 + iv), bar + 0.8f), at, t.padGain / 3, true);
    Add(out, Pluck(Midi(root - 24), beat * 2, t.seed + b * 7, 0.998f), at, 0.5f, true);
    Add(out, Pluck(Midi(root - 17), beat * 2, t.seed + b * 7 + 1, 0.998f), at + 2 * beat, 0.35f, true);
    // Melody: a walk on the pentatonic scale, eighth notes with rests; the
    // last bar of each phrase lands on a long note.
    bool cadence = (b % 4) == 3;
    for (int e = 0; e < 8; ++e) {
      if (cadence && e > 2) break;
      if (h.Unit() < 0.3f) continue;
      prev = std::clamp(prev + int(h.Range(-2.0f, 2.99f)), 0, 9);
      int note = t.key + 12 + pent[prev % 5] + 12 * (prev / 5);
      float len = cadence && e == 2 ? bar * 0.7f : beat * 0.9f;
      Add(out, Pluck(Midi(note), len + 0.6f, t.seed * 31 + b * 8 + e), at + e * beat / 2, t.pluckGain, true);
      if (t.bellGain > 0 && e % 4 == 0) Add(out, Bell(Midi(note + 12), 1.2f, 3), at + e * beat / 2, t.bellGain, true);
    }
  }
  Normalise(out, 0.7f);
  return out;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return false;
  auto u32 = [&](uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f.get());
  };
  auto u16 = [&](uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f.get());
  };
  uint32_t bytes = uint32_t(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f.get());
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f.get());
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f.get());
  u32(bytes);
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
  for (int16_t s : pcm) u16(uint16_t(s));
  return std::ferror(f.get()) == 0;
}

bool WriteOgg(const std::string& path, const std::vector<float>& samples, float quality) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4e4d4a47);  // a fixed serial: the same samples give the same file
  bool ok = true;
  ogg_page page;
  auto write = [&] {
    ok = std::fwrite(page.header, 1, size_t(page.header_len), f.get()) == size_t(page.header_len) && ok;
    ok = std::fwrite(page.body, 1, size_t(page.body_len), f.get()) == size_t(page.body_len) && ok;
  };
  ogg_packet id, comments, books;
  vorbis_analysis_headerout(&vd, &vc, &id, &comments, &books);
  ogg_stream_packetin(&os, &id);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &books);
  while (ogg_stream_flush(&os, &page)) write();  // the audio starts on a page of its own

  constexpr size_t kChunk = 4096;
  for (size_t at = 0;; at += kChunk) {
    const size_t n = at < samples.size() ? std::min(kChunk, samples.size() - at) : 0;
    if (n) {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
    }
    vorbis_analysis_wrote(&vd, int(n));  // 0: the end of the stream
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) write();
      }
    }
    if (!n) break;
  }
  while (ogg_stream_flush(&os, &page)) write();
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return ok && std::ferror(f.get()) == 0;
}

bool WriteSounds(const std::string& root) {
  if (!MakeDirs(root + "/sound")) return false;
  bool ok = true;
  for (const auto& n : EffectNames()) ok = WriteWav(root + "/sound/" + n + ".wav", SynthEffect(n)) && ok;
  return ok;
}

bool WriteMusic(const std::string& root, int track) {
  if (!MakeDirs(root + "/audio")) return false;
  const std::string stem = root + "/audio/" + MusicFileStem(MusicNames()[size_t(track)]);
  std::remove((stem + ".wav").c_str());  // an earlier build's WAV would be found before it
  return WriteOgg(stem + ".ogg", SynthMusic(track), kMusicQuality);
}

}  // namespace art
