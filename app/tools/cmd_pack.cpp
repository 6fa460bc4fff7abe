// mahjong-tools pack: builds the content packs of a content folder into the
// server layout and the embedded copies the application carries.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "engine/assets/PackBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"

namespace {
namespace fs = std::filesystem;
using namespace engine::assets;

// Reads packs.json into a PackList, loads the files each entry names into typed PackObjects in
// memory and passes the lot to BuildPacks, which writes the server and embedded copies. Run
// gathers everything before building, so a bad path or unreadable file in the last pack stops the
// run before output is written. The hashes and sizes BuildPacks reports are then saved as
// hashes.json, which therefore appears only after a successful build.
const char* kUsage =
    "usage: mahjong-tools pack SOURCE_DIR OUT_DIR [--mode 25] [--platform Linux] [--json]\n"
    "\n"
    "SOURCE_DIR/packs.json lists the packs:\n"
    "  {\"group\": \"\",\n"
    "   \"packs\": [{\"name\": \"mapdata/chapter1\", \"dir\": \"layouts/chapter1\"},\n"
    "             {\"name\": \"tileset/3\", \"files\": [\"tiles3/set.json\", "
    "\"tiles3/faces.png\"],\n"
    "              \"records\": [{\"file\": \"set.json\", \"type\": \"TileSet\"}],\n"
    "              \"dependencies\": [\"common\"]}]}\n"
    "A pack takes every file of \"dir\" (not sub-folders) and every file of \"files\"\n"
    "(paths relative to SOURCE_DIR). Each file becomes an object named after\n"
    "the file without its extension, typed by extension: .txt .json .tsv .csv\n"
    "text; .png picture; .wav .ogg sound; .atlas.json sprite atlas; a file named\n"
    "in \"records\" a typed record of that type; anything else bytes.\n"
    "\n"
    "Writes OUT_DIR/server/<folder>/<platform>/<pack><ext> (the content server's\n"
    "files), OUT_DIR/Resources/ab/<hash> and OUT_DIR/Resources/ab/<manifest>\n"
    "(the embedded copies) and OUT_DIR/hashes.json. The manifest is named after\n"
    "the group, or the platform when the group is empty. Mode 25: folder \"unc\",\n"
    "scrambled, LZMA-packed on the server (extension \".z\").\n"
    "  --mode N        pack mode (low bits 1-3, +8 scrambled, +16 LZMA-packed)\n"
    "  --platform P    platform folder and default manifest name\n"
    "  --json          print the result as JSON on stdout\n";

// Gives one file of its pack a record type. file is compared with the bare file name, so it
// carries no folder: "set.json" for "tiles3/set.json".
struct RecordEntry {
  std::string file;
  std::string type;
  template <class V>
  void Fields(V& v) {
    v("file", file);
    v("type", type);
  }
};

// The names in Fields are the keys of packs.json. dir and files may be used together; their files
// end up in one list.
struct PackEntry {
  std::string name;
  std::string dir;
  std::vector<std::string> files;
  std::vector<std::string> dependencies;
  std::vector<RecordEntry> records;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("dir", dir);
    v("files", files);
    v("dependencies", dependencies);
    v("records", records);
  }
};

struct PackList {
  std::string group;
  std::vector<PackEntry> packs;
  template <class V>
  void Fields(V& v) {
    v("group", group);
    v("packs", packs);
  }
};

// size and serverSize are kept apart because the server copy may be packed, as the mode decides.
struct HashRow {
  std::string name, hash;
  uint64_t size = 0, serverSize = 0;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("hash", hash);
    v("size", size);
    v("serverSize", serverSize);
  }
};

// The shape of hashes.json, also printed by --json. Run fills it by position, so the field order
// must match that initialiser.
struct HashFile {
  std::string manifest;
  int mode = 0;
  std::string platform;
  std::vector<HashRow> packs;
  template <class V>
  void Fields(V& v) {
    v("manifest", manifest);
    v("mode", mode);
    v("platform", platform);
    v("packs", packs);
  }
};

std::string LowerExt(const fs::path& p) {
  std::string e = p.extension().string();
  // tolower is only defined for values an unsigned char can hold, hence the parameter type; a
  // plain char above 127 may be negative. ".PNG" and ".png" come out the same.
  std::transform(e.begin(), e.end(), e.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return e;
}

// One file as a pack object, typed by its extension or the records table.
bool MakeObject(const fs::path& file, const std::map<std::string, std::string>& records,
                PackObject& out, std::string& why) {
  const std::string fname = file.filename().string();
  if (!engine::platform::ReadFile(file, out.data)) {
    why = "cannot read " + file.string();
    return false;
  }
  const std::string ext = LowerExt(file);
  out.name = file.stem().string();
  // The records table goes first so that it overrides the extension: a "set.json" listed there
  // becomes a Record, not Text.
  if (auto it = records.find(fname); it != records.end()) {
    out.type = PackObjectType::Record;
    out.recordType = it->second;
  } else if (fname.ends_with(".atlas.json")) {
    out.type = PackObjectType::Atlas;
    out.name = fname.substr(0, fname.size() - std::string(".atlas.json").size());
  } else if (ext == ".txt" || ext == ".json" || ext == ".tsv" || ext == ".csv") {
    out.type = PackObjectType::Text;
  } else if (ext == ".png") {
    out.type = PackObjectType::Image;
  } else if (ext == ".wav" || ext == ".ogg") {
    out.type = PackObjectType::Sound;
  } else {
    // An unknown extension is not an error; the file's content is carried as it is.
    out.type = PackObjectType::Bytes;
  }
  return true;
}

// Paths in packs.json are joined to SOURCE_DIR as written, so an entry such as "../other" could
// point elsewhere. Run asks this for dir and for each item of files before using them.
bool Inside(const fs::path& root, const fs::path& p) {
  return engine::platform::IsInside(root, p);
}

int Run(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"mode", "platform"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  // The range is the first sieve: 1 to 31 still admits 8, whose low bits are 0 although the usage
  // text wants 1 to 3 there. IsValidPackMode below has the final word. For comparison, 25 is 16 +
  // 8 + 1: LZMA-packed, scrambled, low bits 1.
  const auto mode = args.Int("mode", 1, 31);
  if (!args.ok()) return tools::UsageError("pack", args.error());
  if (args.positional().size() != 2) return tools::UsageError("pack", "needs SOURCE_DIR OUT_DIR");
  PackBuildOptions options;
  options.mode = int(mode.value_or(kDefaultPackMode));
  options.platform = args.Value("platform").value_or("Linux");
  if (!IsValidPackMode(options.mode))
    return tools::UsageError("pack", "invalid --mode " + std::to_string(options.mode));
  const fs::path source = args.positional()[0];
  const fs::path out = args.positional()[1];

  std::string text, why;
  if (!engine::platform::ReadFile(source / "packs.json", text))
    return tools::UsageError("pack", "cannot read " + (source / "packs.json").string());
  // On failure why receives the parser's reason, which is passed on with the file name in front.
  auto list = engine::serial::FromJson<PackList>(text, &why);
  if (!list) return tools::UsageError("pack", "packs.json: " + why);
  options.group = list->group;

  std::vector<PackSource> packs;
  tools::Progress progress("packing", int64_t(list->packs.size()));
  for (size_t i = 0; i < list->packs.size(); ++i) {
    const PackEntry& e = list->packs[i];
    std::map<std::string, std::string> records;
    // If a pack lists the same file twice, the later type replaces the earlier one. The map is
    // made anew per pack, so types do not carry over.
    for (const auto& r : e.records) records[r.file] = r.type;
    std::vector<fs::path> files;
    std::error_code ec;
    if (!e.dir.empty()) {
      const fs::path dir = source / e.dir;
      if (!Inside(source, dir) || !fs::is_directory(dir, ec))
        return tools::UsageError("pack", "pack '" + e.name + "': no folder " + e.dir);
      // The iterator does not descend, and the regular-file test drops sub-folders from the list.
      // Its order is unspecified, which is why the sort below is needed.
      for (const auto& f : fs::directory_iterator(dir, ec))
        if (f.is_regular_file()) files.push_back(f.path());
    }
    for (const auto& f : e.files) {
      if (!Inside(source, source / f))
        return tools::UsageError("pack",
                                 "pack '" + e.name + "': " + f + " lies outside SOURCE_DIR");
      files.push_back(source / f);
    }
    std::sort(files.begin(), files.end());  // the same source always gives the same hash
    // The objects start empty and are added in the sorted order; the dependencies are taken over
    // by name from packs.json.
    PackSource pack{e.name, {}, e.dependencies};
    for (const auto& f : files) {
      PackObject o;
      // One unreadable file ends the whole run, since a pack lacking an object would get a
      // different hash without a word.
      if (!MakeObject(f, records, o, why)) return tools::UsageError("pack", why);
      pack.objects.push_back(std::move(o));
    }
    packs.push_back(std::move(pack));
    progress.Set(int64_t(i + 1));
  }
  progress.Finish();

  PackBuildResult result;
  // packs is moved in and must not be used afterwards; what follows works from result.
  if (!BuildPacks(std::move(packs), options, out / "server", out / "Resources", result, &why)) {
    std::fprintf(stderr, "mahjong-tools pack: %s\n", why.c_str());
    return 1;
  }
  // The manifest name is taken from result, because it depends on the group and falls back to the
  // platform when that is empty.
  HashFile hashes{result.manifestName, options.mode, options.platform, {}};
  for (const auto& p : result.packs)
    hashes.packs.push_back({p.name, p.hash.ToString(), p.size, p.serverSize});
  const std::string json = engine::serial::ToJson(hashes);
  if (!engine::platform::WriteFileAtomic(out / "hashes.json", json + "\n")) {
    std::fprintf(stderr, "mahjong-tools pack: cannot write %s\n", (out / "hashes.json").c_str());
    return 1;
  }
  if (args.Flag("json")) {
    std::printf("%s\n", json.c_str());
  } else {
    // The size in the readable listing is that of the server copy; hashes.json holds both.
    for (const auto& p : result.packs)
      std::printf("%s  %s  %zu bytes\n", p.hash.ToString().c_str(), p.name.c_str(), p.serverSize);
    std::printf("manifest %s: %zu packs\n", result.manifestName.c_str(), result.packs.size());
  }
  return 0;
}

}  // namespace

MAHJONG_TOOL("pack", "build content packs: server layout and embedded copies", Run);
