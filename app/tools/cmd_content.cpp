// mahjong-tools content get: asks for one piece of content through the
// content layer exactly as the game would (same places, same fall-backs,
// same device cache), in a headless world. How content teams check a
// deployment.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/Command.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "game/content/Resources2.h"

namespace {

const char* kUsage =
    "usage: mahjong-tools content get ID [--location NAME|NUMBER] [--type TYPE]\n"
    "                                    [--base-url URL] [--data-dir D] [--timeout S]\n"
    "\n"
    "Requests ID as the game does and prints the delivered text on stdout (a short\n"
    "summary for other types); exit 0. On failure prints the error and the log\n"
    "lines on stderr; exit 1. When the server failed and the built-in copy\n"
    "answered instead, says so on stderr (still exit 0, as the game plays on).\n"
    "  --location  Resources, StreamingAssets, Web, AssetBundle (default), Local,\n"
    "              WebCache, Updatable_Resources, Updatable_StreamingAsset, or a number\n"
    "  --type      text (default), bytes, textasset, texts (all text objects of a\n"
    "              pack), texture, sound, pack, atlas\n"
    "  --base-url  the content server, http:// or https:// and a host: web and\n"
    "              content-pack base path (default: the setting \"contentBaseUrl\";\n"
    "              empty: the embedded copies only)\n"
    "  --data-dir  the persistent data folder (the device cache)\n"
    "  --timeout   give up after S seconds (default 60)\n"
    "IDs of objects in packs read \"[group:]pack[|object[|subobject]]\".\n";

struct Result {
  bool done = false;
  std::string error;
  std::string summary;
};

std::optional<R2_AssetLocation> ParseLocation(const std::string& s) {
  static const R2_AssetLocation kAll[] = {R2_AssetLocation::Resources,
                                          R2_AssetLocation::StreamingAssets,
                                          R2_AssetLocation::Web,
                                          R2_AssetLocation::AssetBundle,
                                          R2_AssetLocation::Local,
                                          R2_AssetLocation::WebCache,
                                          R2_AssetLocation::Updatable_Resources,
                                          R2_AssetLocation::Updatable_StreamingAsset};
  for (auto l : kAll)
    if (s == R2_LocationName(l)) return l;
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  if (!s.empty() && end && *end == '\0' && n > 0 && n <= 63) return R2_AssetLocation(int32_t(n));
  return std::nullopt;
}

// Requests id as T; `describe` turns the delivery into the printed text.
template <class T, class F>
void Request(const std::string& id, R2_AssetLocation loc, Result& out, F describe) {
  auto r = Resources2::Load<T>(id, loc);
  if (!r) {
    out.done = true;
    out.error = "no request made";
    return;
  }
  r->Set_OnComplete([&out, describe](const typename R2_Traits<T>::Data& d) {
    out.summary = describe(d);
    out.done = true;
  });
  r->Set_OnError([&out](const std::string& e) {
    out.error = e;
    out.done = true;
  });
}

// "http://" or "https://" and a host: anything else can never reach a server.
bool IsServerUrl(const std::string& url) {
  std::string_view rest = url;
  if (rest.rfind("http://", 0) == 0)
    rest.remove_prefix(7);
  else if (rest.rfind("https://", 0) == 0)
    rest.remove_prefix(8);
  else
    return false;
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.front() == ':') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// The game falls back to its built-in copies when the server fails, and
// says so only in its log; a deployment check must not take that for a
// working server. Answers why the server failed, or "" when it did not.
std::string ServerFailure(const engine::LogCapture& log) {
  for (const auto& line : log.Lines()) {
    for (std::string_view mark : {"Error loading dataT : ", "DeCompress ", "ManifestError : "}) {
      if (line.text.rfind(mark, 0) != 0) continue;
      std::string why = line.text.substr(mark.size());
      why = why.substr(0, why.find('\n'));
      while (!why.empty() && why.back() == ' ') why.pop_back();
      return why.empty() ? "no answer" : why;
    }
  }
  return "";
}

std::string Size(size_t n) {
  return std::to_string(n) + " bytes";
}

bool StartRequest(const std::string& type, const std::string& id, R2_AssetLocation loc,
                  Result& out) {
  using namespace engine::assets;
  if (type == "text") {
    Request<std::string>(id, loc, out, [](const std::string& t) { return t; });
  } else if (type == "bytes") {
    Request<R2_Bytes>(id, loc, out, [](const R2_Bytes& b) { return Size(b.size()) + "\n"; });
  } else if (type == "textasset") {
    Request<TextAsset>(id, loc, out,
                       [](const std::shared_ptr<TextAsset>& t) { return t ? t->text : ""; });
  } else if (type == "texts") {
    Request<std::vector<TextAsset>>(id, loc, out,
                                    [](const std::vector<std::shared_ptr<TextAsset>>& v) {
                                      std::string s;
                                      for (const auto& t : v)
                                        if (t) s += t->name + "\t" + Size(t->text.size()) + "\n";
                                      return s;
                                    });
  } else if (type == "texture") {
    Request<Image>(id, loc, out, [](const std::shared_ptr<Image>& i) {
      return "Texture " + i->name + " " + std::to_string(i->width) + "x" +
             std::to_string(i->height) + ", " + Size(i->encoded.size()) + "\n";
    });
  } else if (type == "sound") {
    Request<Sound>(id, loc, out, [](const std::shared_ptr<Sound>& s) {
      return "AudioClip " + s->name + ", " + Size(s->encoded.size()) + "\n";
    });
  } else if (type == "pack") {
    Request<ContentPack>(id, loc, out, [](const std::shared_ptr<ContentPack>& p) {
      std::string s =
          "AssetBundle " + p->name + ": " + std::to_string(p->objects().size()) + " objects\n";
      for (const auto& o : p->objects())
        s += std::string("  ") + PackObjectTypeName(o.type) + "\t" + o.name + "\t" +
             Size(o.data.size()) + "\n";
      return s;
    });
  } else if (type == "atlas") {
    Request<SpriteAtlas>(id, loc, out, [](const std::shared_ptr<SpriteAtlas>& a) {
      std::string s =
          "SpriteAtlas " + a->name + ": " + std::to_string(a->spriteCount()) + " sprites\n";
      for (const auto& sp : a->sprites)
        s += "  " + sp.name + "\t" + std::to_string(sp.w) + "x" + std::to_string(sp.h) + "\n";
      return s;
    });
  } else {
    return false;
  }
  return true;
}

int Get(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"location", "type", "base-url", "data-dir", "timeout"}, {});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  const auto timeout = args.Int("timeout", 1, 86400);
  if (!args.ok()) return tools::UsageError("content", args.error());
  if (args.positional().size() != 2 || args.positional()[0] != "get")
    return tools::UsageError("content", "needs: get ID");
  const std::string id = args.positional()[1];
  const auto loc = ParseLocation(args.Value("location").value_or("AssetBundle"));
  if (!loc)
    return tools::UsageError("content", "unknown --location '" + *args.Value("location") + "'");
  const std::string type = args.Value("type").value_or("text");
  const auto baseUrl = args.Value("base-url");
  if (baseUrl && !baseUrl->empty() && !IsServerUrl(*baseUrl))
    return tools::UsageError(
        "content", "--base-url wants http:// or https:// and a host, not '" + *baseUrl + "'");
  if (auto dir = args.Value("data-dir")) engine::platform::SetPersistentDataPath(*dir);
  // Read while the log still echoes, so a bad settings file is seen even on success.
  engine::Settings::Value(engine::Settings::kContentBaseUrl);

  // A headless world on the real clock: time limits mean what they say.
  engine::SetLogEcho(false);
  engine::LogCapture log;
  engine::AppOptions options = engine::AppOptions::Headless();
  options.clock = std::make_shared<engine::RealClock>();
  engine::App app(options);
  engine::RandomSeed(engine::FreshSeed());  // a new cache-buster each run, as the game draws
  R2_Config config;
  config.urlConfig = R2_URLConfig::FromSettings();  // after --data-dir: its settings count
  if (baseUrl) {
    config.urlConfig->webPath = *baseUrl;
    config.urlConfig->assetBundlePath = *baseUrl;
  }
  Resources2::Api()->SetConfig(config, true);

  Result result;
  if (!StartRequest(type, id, *loc, result))
    return tools::UsageError("content", "unknown --type '" + type + "'");
  const double limit = double(timeout.value_or(60));
  while (!result.done && app.clock().Now() < limit) {
    app.Step();
    engine::net::WebClient::Current().Wait(5);
  }
  if (!result.done) result.error = "timed out after " + std::to_string(int(limit)) + " s";
  if (result.error.empty()) {
    std::fwrite(result.summary.data(), 1, result.summary.size(), stdout);
    const std::string why = config.urlConfig->assetBundlePath.empty() ? "" : ServerFailure(log);
    if (!why.empty())
      std::fprintf(stderr,
                   "mahjong-tools content: warning: the content server failed (%s); the built-in "
                   "copy was used\n",
                   why.c_str());
    return 0;
  }
  for (const auto& line : log.Lines()) {
    const char* prefix = line.level == engine::LogLevel::Warning ? "warning: "
                         : line.level == engine::LogLevel::Error ? "error: "
                                                                 : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
  }
  std::fprintf(stderr, "mahjong-tools content: %s\n", result.error.c_str());
  return 1;
}

}  // namespace

MAHJONG_TOOL("content", "get one piece of content as the game would (content get ID)", Get);
