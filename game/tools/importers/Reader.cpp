/*
 * Turns foreign character-grid files into saved layouts and gives the layouts of each chapter new
 * places by width. An import runs as a task: `read` goes through three folders, decodes each file
 * to UTF-16, and Convert has ReadGrid build the layout and GameControl save it, with a frame
 * between files. SortMap is a separate command that runs in one go; it loads a whole chapter,
 * sorts copies of its layouts and saves them under the chapter's own ids.
 */
#include "game/tools/importers/Reader.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/play/GameControl.h"
#include "game/progress/GameConfig.h"

namespace fs = std::filesystem;

namespace importers {

namespace {

// Also the default charSet of Reader, so with that setting a cell that did not decode counts as
// empty.
constexpr char16_t kReplacement = 0xFFFD;

// Bounds of the second byte of a sequence, which rule out overlong forms,
// surrogates and code points past U+10FFFF; later bytes are 80..BF.
struct Lead {
  // Bytes in the whole sequence; 1 is plain ASCII and 0 marks a byte that cannot start one.
  int length;
  unsigned char low, high;
};

// Bytes 80 to BF (continuations), C0 and C1 (overlong forms) and F5 and up (past U+10FFFF) match
// no case and get length 0.
Lead LeadOf(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
  std::u16string out;
  // Enough for any input, since no sequence gives more units than it has bytes; four bytes give
  // two at most.
  out.reserve(bytes.size());
  size_t i = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const Lead lead = LeadOf(b);
    if (lead.length == 1) {
      out.push_back(char16_t(b));
      ++i;
      continue;
    }
    if (lead.length == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: for length 3 it is 0x0F. E2 82 AC starts
    // as 2, becomes 0x82 and ends as 0x20AC.
    char32_t cp = b & (0xFF >> (lead.length + 1));
    size_t k = 1;
    for (; k < size_t(lead.length) && i + k < bytes.size(); ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      const unsigned char low = k == 1 ? lead.low : 0x80, high = k == 1 ? lead.high : 0xBF;
      if (c < low || c > high) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (k < size_t(lead.length)) {
      // The valid start is one replacement; the byte that broke it starts afresh.
      out.push_back(kReplacement);
      // k is at least 1, so the loop moves on. In E2 82 41 the first two bytes become one U+FFFD,
      // and 41 is then read as "A".
      i += k;
      continue;
    }
    i += k;
    if (cp > 0xFFFF) {
      // U+1F600 leaves 0xF600 here, whose upper ten bits 0x3D give D83D and whose lower ten bits
      // 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

std::shared_ptr<MapData> ReadGrid(std::u16string_view text, int mapId, char16_t emptyCell,
                                  std::string& why) {
  if (text.size() < 5) {
    why = "the header is shorter than 5 characters";
    return nullptr;
  }
  const size_t W = text[0], H = text[4];
  if (W == 0 || H == 0) {
    why = "the header gives a grid of width " + std::to_string(W) + " and height " +
          std::to_string(H);
    return nullptr;
  }
  auto map = std::make_shared<MapData>();
  map->MapId = mapId;
  // Positions a tile to the left or above has taken; the cells of the last
  // row reach into the next layer's first row, as the format has it.
  std::vector<bool> skipped(text.size() + W + 2, false);
  size_t p = W;
  // W and H are not 0 here, so each layer moves p forward and the loop ends. The inner loops test
  // p as well because the text may stop in the middle of a row.
  for (int l = 0; p < text.size(); ++l) {
    for (size_t r = 0; r < H && p < text.size(); ++r) {
      for (size_t c = 0; c < W && p < text.size(); ++c, ++p) {
        // Skipped and empty cells still advance c and p, which keeps the coordinates in step with
        // the text.
        if (skipped[p] || text[p] == emptyCell) continue;
        map->Positions.emplace_back(int(c), int(r), l, 0);
        // With W = 4, a tile at 4 takes 5, 8 and 9. p is at most text.size() - 1, so the highest
        // index is text.size() + W, which the W + 2 extra entries cover.
        skipped[p + 1] = skipped[p + W] = skipped[p + W + 1] = true;
      }
    }
  }
  if (map->Positions.empty()) {
    why = "the grid holds no tile";
    return nullptr;
  }
  return map;
}

// A map without slots gives -9999 - 999 = -10998 and sorts before all the others.
int getcount(const MapData& map) {
  int maxX = -9999, minX = 999;
  for (const auto& p : map.Positions) {
    maxX = std::max(maxX, p.x);
    minX = std::min(minX, p.x);
  }
  return maxX - minX;
}

std::vector<std::shared_ptr<MapData>> SortChapter(std::vector<std::shared_ptr<MapData>> layouts,
                                                  const std::vector<int>& places) {
  std::stable_sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) {
    const int wa = getcount(*a), wb = getcount(*b);
    if (wa != wb) return wa < wb;
    return a->Positions.size() < b->Positions.size();
  });
  // Keeps places[k] in range; layouts beyond the last place are dropped.
  const size_t n = std::min(layouts.size(), places.size());
  layouts.resize(n);
  // The ids are set in the shared objects themselves, so a caller that must keep its originals
  // passes copies, as SortMap does.
  for (size_t k = 0; k < n; ++k) layouts[k]->MapId = places[k];
  return layouts;
}

}  // namespace importers

void Reader::ConverData() {
  // A call during a running import does nothing, so two imports never write the same ids at once.
  if (!running()) task_ = StartTask(read());
}

bool Reader::Convert(const std::u16string& str, int mapId) {
  engine::Log("==================MapID" + std::to_string(mapId));
  std::string why;
  auto map = importers::ReadGrid(str, mapId, char16_t(charSet), why);
  if (!map) {
    engine::LogError("cannot convert map " + std::to_string(mapId) + ": " + why);
    return false;
  }
  return GameControl::Instance()->SaveData(mapId, map->ToJson());
}

engine::Task Reader::read() {
  int id = FIRST_ID;
  for (int i = 1; i <= 3; ++i) {
    const fs::path folder = baseFolder / ("otherGameData" + std::to_string(i));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      engine::LogError("folder not found " + folder.string());
      // A missing folder ends the whole import; layouts saved from earlier folders stay.
      co_return;
    }
    // Sorted, so that an import gives the same ids on every machine.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::string bytes;
      if (!engine::platform::ReadFile(file, bytes)) {
        engine::LogError("cannot read " + file.string());
      } else if (Convert(importers::DecodeUtf8(bytes), id)) {
        engine::Log("convert map: " + std::to_string(id));
      }
      // The id moves on for a failed file too, so a file's id depends only on its place in the
      // sorted order.
      ++id;
      co_await engine::NextFrame();
    }
  }
  engine::Log("done");
}

void Reader::SortMap() {
  auto* control = GameControl::Instance();
  for (const auto& group : GameConfig::Instance()->groups) {
    std::vector<std::shared_ptr<MapData>> layouts;
    for (int id : group->lstMaps) {
      auto map = control->getMapData(id);
      if (!map) {
        engine::LogError("cannot re-sort chapter " + group->GroupName + ": no layout " +
                         std::to_string(id));
        // Nothing of this chapter has been saved yet, but the chapters before it have been.
        return;
      }
      // A copy: the cached record must not change its id under the cache.
      layouts.push_back(std::make_shared<MapData>(*map));
    }
    engine::Log("filtered:=======================");
    // The layouts trade ids among themselves. With ids 5 and 6 and spans of 10 and 4, the layout
    // of span 4 is saved as 5 and the other as 6.
    for (const auto& map : importers::SortChapter(std::move(layouts), group->lstMaps)) {
      control->SaveData(map->MapId, map->ToJson());
      engine::Log("json:" + std::to_string(importers::getcount(*map)));
    }
  }
}
