// mahjong-tools minimap: the level pictures that `mahjong-tools capture`
// took, one sheet and sprite atlas per chapter, as the content packs
// "minimap/<chapter>" carry them. The build captures and then runs this.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Strings.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"
#include "game/progress/GameConfig.h"
#include "game/tools/minimap/CaptureAndSave.h"
#include "game/tools/minimap/LevelSheet.h"

namespace {

namespace fs = std::filesystem;

// Walks the chapter table, loads the pictures of each chapter's levels and lets MakeSheet turn
// them into one sheet image plus sprite records, which are written side by side. The pictures and
// their names travel in two parallel vectors, and a row collects the ids that made it in. The rows
// become minimaps.json after the last chapter, so the list appears only once the chapters before
// it were written. A chapter that fails ends the run there, with the folders of earlier chapters
// left in place.
const char* kUsage =
    "usage: mahjong-tools minimap PICTURE_DIR CHAPTERS.tsv OUT_DIR [--chapter NAME] [--json]\n"
    "\n"
    "For every chapter of the chapter table, takes the picture of each of its levels,\n"
    "PICTURE_DIR/<chapter>/<id>.png (the MiniMap folder `mahjong-tools capture` writes),\n"
    "and writes OUT_DIR/<chapter in lower case>/levels.png (the pictures in a sheet)\n"
    "and minimap.atlas.json (one sprite per level, named by its map id), then\n"
    "OUT_DIR/minimaps.json listing what was written. A level without a picture is\n"
    "left out with a warning.\n"
    "  --chapter NAME  only the table's chapter NAME, and no minimaps.json (runs for\n"
    "                  several chapters side by side share OUT_DIR)\n"
    "  --json          print the list on stdout too\n";

// One chapter as minimaps.json lists it: name is spelled as in the table, folder in lower case,
// and levels holds just the ids whose picture was loaded.
struct ChapterRow {
  std::string name;
  std::string folder;
  std::vector<int> levels;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("folder", folder);
    v("levels", levels);
  }
};

struct Summary {
  std::vector<ChapterRow> chapters;
  template <class V>
  void Fields(V& v) {
    v("chapters", chapters);
  }
};

int Minimap(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"chapter"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("minimap", args.error());
  if (args.positional().size() != 3)
    return tools::UsageError("minimap", "needs PICTURE_DIR CHAPTERS.tsv OUT_DIR (try --help)");
  const fs::path pictureDir = args.positional()[0], out = args.positional()[2];
  std::error_code ec;
  // Checked up front, since a mistyped folder would otherwise show up as one missing-picture
  // warning per level.
  if (!fs::is_directory(pictureDir, ec))
    return tools::UsageError("minimap", "no folder '" + pictureDir.string() + "'");
  std::string table;
  if (!engine::platform::ReadFile(args.positional()[1], table))
    return tools::UsageError("minimap", "cannot read '" + args.positional()[1] + "'");
  auto chapters = GameConfig::ReadGroups(table);
  if (chapters.empty()) return tools::UsageError("minimap", "the chapter table lists no chapter");
  const auto only = args.Value("chapter");
  if (only) {
    // The name has to match the table exactly, including case, although the output folder is lower
    // case: for a chapter "1_Sunrise", "--chapter 1_sunrise" finds nothing and is refused.
    std::erase_if(chapters, [&](const auto& c) { return c->GroupName != *only; });
    if (chapters.empty())
      return tools::UsageError("minimap", "the chapter table has no chapter '" + *only + "'");
  }

  Summary summary;
  tools::Progress progress("minimap", int64_t(chapters.size()));
  for (size_t k = 0; k < chapters.size(); ++k) {
    const GroupData& chapter = *chapters[k];
    // The third member starts empty and grows in the level loop below.
    ChapterRow row{chapter.GroupName, engine::text::ToLower(chapter.GroupName), {}};
    // The table is outside input: neither folder may lead out of its root.
    fs::path from, folder;
    // Pictures are looked up under the table's own spelling, the output goes under the lower-case
    // one. Both are checked before a picture is read or a folder made for this chapter.
    if (!CaptureAndSave::ChapterFolder(pictureDir, chapter.GroupName, from) ||
        !CaptureAndSave::ChapterFolder(out, row.folder, folder))
      return tools::UsageError("minimap", "chapter name '" + chapter.GroupName +
                                              "' cannot name a folder");
    // Index i of both vectors must mean the same level, because MakeSheet gets them as a pair.
    // That is why a level is added to the two together, and to row.levels, or to none.
    std::vector<engine::RgbaImage> pictures;
    std::vector<std::string> names;
    for (int id : chapter.lstMaps) {
      const fs::path file = from / (std::to_string(id) + ".png");
      auto picture = engine::LoadPngFile(file);
      // A missing picture costs one sprite, not the run: the warning names the file, and the exit
      // code stays 0.
      if (!picture) {
        std::fprintf(stderr, "mahjong-tools minimap: %s: no picture %s\n",
                     chapter.GroupName.c_str(), file.string().c_str());
        continue;
      }
      pictures.push_back(std::move(*picture));
      names.push_back(std::to_string(id));
      row.levels.push_back(id);
    }
    fs::create_directories(folder, ec);
    std::vector<engine::assets::AtlasSpriteRecord> sprites;
    // Fills sprites as well as returning the sheet, so it has to run before the atlas is
    // serialised.
    const engine::RgbaImage sheet = minimap::MakeSheet(pictures, names, "levels", sprites);
    // With no pictures there may be no sheet to save; the atlas is written regardless, and the
    // chapter still gets its row.
    if (!sheet.empty() && !engine::SavePng(sheet, folder / "levels.png"))
      return tools::UsageError("minimap", "cannot write " + (folder / "levels.png").string());
    if (!engine::platform::WriteFileAtomic(folder / "minimap.atlas.json",
                                           engine::assets::SpriteAtlas::ToJson(sprites)))
      return tools::UsageError("minimap",
                               "cannot write " + (folder / "minimap.atlas.json").string());
    summary.chapters.push_back(std::move(row));
    progress.Set(int64_t(k + 1));
  }
  progress.Finish();
  const std::string json = engine::serial::ToJson(summary);
  // A --chapter run knows one chapter only. Writing the list then would replace the full one, and
  // parallel runs sharing OUT_DIR would overwrite each other's.
  if (!only && !engine::platform::WriteFileAtomic(out / "minimaps.json", json + "\n"))
    return tools::UsageError("minimap", "cannot write " + (out / "minimaps.json").string());
  // Printed whether or not the file was written, so a --chapter caller can still collect its row
  // from stdout.
  if (args.Flag("json")) std::printf("%s\n", json.c_str());
  return 0;
}

}  // namespace

MAHJONG_TOOL("minimap", "the captured level pictures of every chapter as sheets and atlases",
             Minimap);
