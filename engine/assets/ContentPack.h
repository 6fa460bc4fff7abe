// Module: content-pack file format
//
// A content pack is one file holding named objects, each with a type tag:
// text, raw bytes, an image (PNG bytes), a sound (WAV/OGG bytes), a typed
// record (JSON text plus the record's type name), a sprite atlas (JSON, see
// SpriteAtlas.h) or a pack manifest (JSON, see PackManifest.h).
//
// Layout, all integers little-endian:
//   0  4  magic "MJCP"
//   4  2  format version (1)
//   6  2  reserved, 0
//   8  4  object count
//  12  4  CRC-32 of every byte after the 16-byte header
//  16  .. objects, one after another:
//         1 type tag, 1 reserved (0), 2 name length, name,
//         2 record-type length, record type, 4 data length, data
//
// The reader trusts nothing: every length is checked against what is left,
// names must be non-empty printable UTF-8 of at most 255 bytes and unique
// (ignoring case), record types belong only to records, and nothing may
// follow the last object. A bad pack is an error value, never a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

enum class PackObjectType : uint8_t {
  Text = 1,
  Bytes = 2,
  Image = 3,
  Sound = 4,
  Record = 5,
  Atlas = 6,
  Manifest = 7,
};
const char* PackObjectTypeName(PackObjectType type);

struct PackObject {
  std::string name;
  PackObjectType type = PackObjectType::Bytes;
  std::string recordType;  // records only: the record's type name, e.g. "TileSet"
  std::string data;
};

// Limits of the format; the writer refuses what the reader would refuse.
inline constexpr size_t kPackHeaderSize = 16;
inline constexpr size_t kMaxPackObjectName = 255;
inline constexpr size_t kMaxPackRecordType = 64;
inline constexpr uint32_t kMaxPackObjects = 65536;

// Packs are held by shared pointer (Open makes them so), so that what is
// read from one where it lies can keep it alive.
class ContentPack : public std::enable_shared_from_this<ContentPack> {
 public:
  // Parses a whole pack; nullptr and a reason in `error` when it is not one.
  static std::shared_ptr<ContentPack> Open(std::string_view bytes, std::string* error = nullptr);
  static bool LooksLikePack(std::string_view bytes);  // magic only, for quick refusals

  const std::vector<PackObject>& objects() const { return objects_; }
  // Object lookup ignores case, as object names are file names.
  const PackObject* Find(std::string_view name) const;
  const PackObject* Find(std::string_view name, PackObjectType type) const;

  std::string name;  // the pack's name, set by whoever opened it (not stored in the file)

 private:
  std::vector<PackObject> objects_;
};

// Writing: the bytes of a pack holding `objects` in that order. Answers false
// and a reason when an object breaks a rule of the format.
bool WritePack(const std::vector<PackObject>& objects, std::string& out,
               std::string* error = nullptr);

// True for a name the format accepts.
bool IsValidPackObjectName(std::string_view name);

}  // namespace engine::assets
