// mahjong-artgen: writes the game's generated pictures and sounds.
//
//   mahjong-artgen tileset    OUT_DIR ID FONT   tilesets/<ID>/Base.png, face_<n>.png, preview.png
//   mahjong-artgen background OUT_DIR ID        backgrounds/<ID>/TOP.png, BOT.png, preview.png
//   mahjong-artgen chapter    OUT_DIR ID        chapterview/chapter_<ID>.png, border_<ID>.png
//   mahjong-artgen sounds     OUT_DIR           sound/<effect>.wav
//   mahjong-artgen music      OUT_DIR TRACK     audio/<name>.ogg (TRACK 0-based)
//   mahjong-artgen intro      OUT_DIR FONT      video/intro.webm, the intro clip
//   mahjong-artgen intro-frame FILE.png N FONT  frame N of the intro clip, to look at
//   mahjong-artgen sheet      FILE.png FONT     every tile, background and chapter picture on
//                                               one page, to look at
//   mahjong-artgen icon       FILE.png SIZE FONT  the web page's home-screen icon, SIZE square
//
// One piece per run so the build makes them in parallel. Output depends on
// nothing but the arguments (and the font file).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/generators/BackgroundArt.h"
#include "assets/generators/ChapterArt.h"
#include "assets/generators/IntroArt.h"
#include "assets/generators/Synth.h"
#include "assets/generators/TileArt.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: mahjong-artgen tileset OUT ID FONT | background OUT ID | chapter OUT ID"
               " | sounds OUT | music OUT TRACK | intro OUT FONT | intro-frame FILE.png N FONT"
               " | sheet FILE.png FONT | icon FILE.png SIZE FONT\n");
  return 2;
}
bool ParseInt(const char* s, int lo, int hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!end || *end || v < lo || v > hi) return false;
  out = int(v);
  return true;
}
// Every set's faces at half size, each set's first row again blocked, then
// the backgrounds' halves and previews, then the chapter pictures with
// their frames.
bool ContactSheet(const std::string& file, const std::string& font) {
  const int cols = 14, tw = art::kTileW / 2, th = art::kTileH / 2;
  const int rowsPerSet = 4, bgW = 216, bgH = 240;
  const int tileRows = art::kTileSetCount * rowsPerSet;
  const int chapterRows = (art::kChapterCount + 1) / 2, chW = art::kChapterW / 2 + art::kFrameSize;
  const int chH = art::kChapterH / 2 + 8, chY = tileRows * th + 2 * bgH + 130;
  art::Canvas c(std::max({cols * tw, art::kBackgroundCount * (bgW + 8), 2 * chW}),
                chY + chapterRows * chH);
  c.Clear(art::Hex(0x305040));
  for (int s = 1; s <= art::kTileSetCount; ++s) {
    const art::Canvas base = art::DrawTileBase(s);
    for (int f = 0; f < art::kFaceCount + cols; ++f) {
      const bool blocked = f >= art::kFaceCount;
      float x = float((f % cols) * tw), y = float(((s - 1) * rowsPerSet + f / cols) * th);
      c.Draw(art::DrawTile(base, s, blocked ? f - art::kFaceCount : f, font, blocked), x, y, tw,
             th);
    }
  }
  for (int b = 1; b <= art::kBackgroundCount; ++b) {
    float x = float((b - 1) * (bgW + 8)), y = float(tileRows * th);
    c.Draw(art::DrawBackgroundTop(b), x, y, bgW, bgH);
    c.Draw(art::DrawBackgroundBottom(b), x, y + bgH, bgW, bgH);
    c.Draw(art::DrawBackgroundPreview(b), x, y + 2 * bgH + 4, 68, 120);
  }
  for (int ch = 1; ch <= art::kChapterCount; ++ch) {
    float x = float(((ch - 1) % 2) * chW), y = float(chY + (ch - 1) / 2 * chH);
    c.Draw(art::DrawChapterPicture(ch), x, y, art::kChapterW / 2, art::kChapterH / 2);
    c.Draw(art::DrawLevelFrame(ch), x + art::kChapterW / 2 + 4, y + 4, art::kFrameSize,
           art::kFrameSize);
  }
  return c.SavePng(file);
}

// One tile of the set a new player starts with (3), upright on the page's dark green, filling
// most of the square: it still reads at 48 pixels on a home screen.
bool Icon(const std::string& file, int size, const std::string& font) {
  art::Canvas c(size, size);
  c.Clear(art::Hex(0x0b2a1f));
  const art::Canvas tile = art::DrawTile(art::DrawTileBase(3), 3, 0, font, false);
  const float h = float(size) * 0.84f, w = h * float(art::kTileW) / float(art::kTileH);
  c.Draw(tile, (float(size) - w) / 2, (float(size) - h) / 2, w, h);
  return c.SavePng(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string what = argv[1], out = argv[2];
  int id = 0;
  bool ok = false;
  if (what == "tileset" && argc == 5 && ParseInt(argv[3], 1, art::kTileSetCount, id)) {
    ok = art::WriteTileSet(out, id, argv[4]);
    art::ShutdownText();
  } else if (what == "background" && argc == 4 && ParseInt(argv[3], 1, art::kBackgroundCount, id)) {
    ok = art::WriteBackground(out, id);
  } else if (what == "chapter" && argc == 4 && ParseInt(argv[3], 1, art::kChapterCount, id)) {
    ok = art::WriteChapter(out, id);
  } else if (what == "sounds" && argc == 3) {
    ok = art::WriteSounds(out);
  } else if (what == "music" && argc == 4 &&
             ParseInt(argv[3], 0, int(art::MusicNames().size()) - 1, id)) {
    ok = art::WriteMusic(out, id);
  } else if (what == "intro" && argc == 4) {
    ok = art::WriteIntro(out, argv[3]);
    art::ShutdownText();
  } else if (what == "intro-frame" && argc == 5 &&
             ParseInt(argv[3], 0, art::kIntroFrames - 1, id)) {
    ok = art::WriteIntroFrame(out, id, argv[4]);
    art::ShutdownText();
  } else if (what == "sheet" && argc == 4) {
    ok = ContactSheet(out, argv[3]);
    art::ShutdownText();
  } else if (what == "icon" && argc == 5 && ParseInt(argv[3], 16, 1024, id)) {
    ok = Icon(out, id, argv[4]);
    art::ShutdownText();
  } else {
    return Usage();
  }
  if (!ok)
    std::fprintf(stderr, "mahjong-artgen: could not write %s %s\n", what.c_str(), out.c_str());
  return ok ? 0 : 1;
}
