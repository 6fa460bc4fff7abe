// Content delivery costs.
//
// LZMA container decoding against the reference decoder: the same stream is
// decoded by our container reader (in memory, and file to file as the
// device does) and by `xz -d --format=lzma` on an .lzma file holding that
// very stream (a 13-byte header instead of our 9). Data: 32 MiB shaped like
// content (layout JSON, tables and some incompressible bytes).
//
// Request to delivery of a 5 MiB cached pack: a fresh world each time (a
// second start of the game); the manifest comes from the embedded copy
// (the server base is a missing local folder, so its download fails at the
// first poll), the pack from its device cache file (2 MiB a frame),
// unscrambled, checked and opened. Frames run back to back; the frame count
// is reported too.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/LzmaContainer.h"
#include "engine/assets/PackBuilder.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Platform.h"
#include "game/content/Resources2.h"

namespace {
namespace fs = std::filesystem;

std::string ContentLike(size_t n) {
  std::string s;
  s.reserve(n + 64);
  uint32_t x = 2463534242u;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  while (s.size() < n) {
    const uint32_t r = next();
    if (r % 10 < 7) {
      s += "{\"x\":" + std::to_string(r % 24) + ",\"y\":" + std::to_string((r >> 8) % 16) +
           ",\"layer\":" + std::to_string((r >> 16) % 5) + "},";
    } else if (r % 10 < 9) {
      s += "chapter\t" + std::to_string(r % 300) + "\tmap_" + std::to_string(5000 + r % 900) + "\n";
    } else {
      for (int i = 0; i < 64; ++i) s.push_back(char(next()));
    }
  }
  s.resize(n);
  return s;
}

struct LzmaFixture {
  fs::path dir;
  std::string plain, container;
  LzmaFixture() {
    dir = fs::temp_directory_path() / ("bench-content-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    plain = ContentLike(32u << 20);
    engine::assets::LzmaCompress(plain, container);
    // The same stream as an .lzma file: properties, 8-byte length, stream.
    std::string alone = container.substr(0, 5);
    const uint64_t n = plain.size();
    for (int i = 0; i < 8; ++i) alone.push_back(char((n >> (8 * i)) & 0xff));
    alone += container.substr(9);
    engine::platform::WriteFileAtomic(dir / "data.z", container);
    engine::platform::WriteFileAtomic(dir / "data.lzma", alone);
  }
  ~LzmaFixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

LzmaFixture& Lzma() {
  static LzmaFixture f;
  return f;
}

void BM_LzmaContainerDecodeInMemory(benchmark::State& state) {
  auto& f = Lzma();
  std::string out;
  for (auto _ : state) {
    if (!engine::assets::LzmaDecompress(f.container, out)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.plain.size()));
  state.counters["ratio"] = double(f.plain.size()) / double(f.container.size());
}
BENCHMARK(BM_LzmaContainerDecodeInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LzmaContainerDecodeFileToFile(benchmark::State& state) {
  auto& f = Lzma();
  for (auto _ : state) {
    if (!engine::assets::LzmaDecompressFile(f.dir / "data.z", f.dir / "out.bin"))
      state.SkipWithError("decode failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.plain.size()));
}
BENCHMARK(BM_LzmaContainerDecodeFileToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XzDecodeSameStream(benchmark::State& state) {
  auto& f = Lzma();
  const std::string cmd = "xz -d --format=lzma -c " + (f.dir / "data.lzma").string() + " > " +
                          (f.dir / "xz.bin").string();
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("xz failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.plain.size()));
}
BENCHMARK(BM_XzDecodeSameStream)->Unit(benchmark::kMillisecond)->UseRealTime();

// Request to delivery ----------------------------------------------------------

struct PackFixture {
  fs::path root, data, share;
  PackFixture() {
    root = fs::temp_directory_path() / ("bench-pack-" + std::to_string(::getpid()));
    data = root / "data";
    share = root / "share";
    fs::create_directories(data);
    fs::create_directories(share / "Resources");
    std::vector<engine::assets::PackSource> packs = {
        {"bigpack",
         {{"bigpack", engine::assets::PackObjectType::Bytes, "", ContentLike(5u << 20)}},
         {}}};
    engine::assets::PackBuildResult result;
    engine::assets::BuildPacks(packs, {}, {}, share / "Resources", result);
    // The pack lives in the device cache only; the manifest stays embedded.
    const std::string hash = result.packs[0].hash.ToString();
    fs::rename(share / "Resources/ab" / hash, data / (hash + ".c"));
  }
  ~PackFixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void BM_RequestToDeliveryOfA5MiBCachedPack(benchmark::State& state) {
  static PackFixture f;
  engine::platform::SetPersistentDataPath(f.data);
  engine::platform::SetSharePath(f.share);
  engine::SetLogEcho(false);
  int64_t frames = 0;
  for (auto _ : state) {
    engine::App app(engine::AppOptions::Headless());
    R2_Config config;
    config.urlConfig = std::make_shared<R2_URLConfig>();
    config.urlConfig->assetBundlePath = "file://" + (f.root / "no-server").string() + "/";
    Resources2::Api()->SetConfig(config, true);
    size_t size = 0;
    bool failed = false;
    Resources2::Load_AssetBundle<R2_Bytes>("bigpack")
        ->Set_OnComplete([&](const R2_Bytes& b) { size = b.size(); })
        ->Set_OnError([&](const std::string&) { failed = true; });
    for (int i = 0; size == 0 && !failed && i < 1000; ++i) {
      app.Step();
      ++frames;
    }
    if (size == 0) state.SkipWithError("the pack was not delivered");
    benchmark::DoNotOptimize(size);
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
  engine::platform::SetSharePath({});
  engine::platform::SetPersistentDataPath({});
}
BENCHMARK(BM_RequestToDeliveryOfA5MiBCachedPack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
