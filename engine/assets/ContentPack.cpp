#include "engine/assets/ContentPack.h"

#include <lzma.h>

#include <algorithm>
#include <set>

#include "engine/core/Strings.h"

namespace engine::assets {
namespace {

constexpr char kMagic[4] = {'M', 'J', 'C', 'P'};
constexpr uint16_t kVersion = 1;
// type, reserved, name length, record-type length, data length
constexpr size_t kMinObjectSize = 1 + 1 + 2 + 2 + 4;

uint32_t Crc(std::string_view bytes) {
  return lzma_crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
}

void Put16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  size_t left() const { return bytes_.size() - pos_; }
  bool U8(uint8_t& v) {
    if (left() < 1) return false;
    v = uint8_t(bytes_[pos_++]);
    return true;
  }
  bool U16(uint16_t& v) {
    if (left() < 2) return false;
    v = uint16_t(uint8_t(bytes_[pos_]) | (uint8_t(bytes_[pos_ + 1]) << 8));
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes_[pos_ + size_t(i)]);
    pos_ += 4;
    return true;
  }
  bool Take(size_t n, std::string& out) {
    if (left() < n) return false;
    out.assign(bytes_.substr(pos_, n));
    pos_ += n;
    return true;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

bool ValidType(uint8_t tag) {
  return tag >= 1 && tag <= 7;
}

// Printable UTF-8: well-formed sequences, no control characters.
bool IsPrintableUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = uint8_t(s[i]);
    if (c < 0x20 || c == 0x7f) return false;
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;  // sequence cut short
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = uint8_t(s[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

bool IsValidRecordType(std::string_view s) {
  if (s.empty() || s.size() > kMaxPackRecordType) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
  });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Rules shared by reader and writer.
bool CheckObject(const PackObject& o, std::set<std::string>& seen, std::string* error) {
  if (!IsValidPackObjectName(o.name)) return Fail(error, "bad object name");
  if (!ValidType(uint8_t(o.type))) return Fail(error, "unknown object type in '" + o.name + "'");
  if (o.type == PackObjectType::Record) {
    if (!IsValidRecordType(o.recordType)) return Fail(error, "bad record type in '" + o.name + "'");
  } else if (!o.recordType.empty()) {
    return Fail(error, "record type on a non-record object '" + o.name + "'");
  }
  if (o.data.size() > UINT32_MAX) return Fail(error, "object '" + o.name + "' is too large");
  if (!seen.insert(text::ToLower(o.name)).second)
    return Fail(error, "duplicate object name '" + o.name + "'");
  return true;
}

}  // namespace

const char* PackObjectTypeName(PackObjectType type) {
  switch (type) {
    case PackObjectType::Text:
      return "text";
    case PackObjectType::Bytes:
      return "bytes";
    case PackObjectType::Image:
      return "image";
    case PackObjectType::Sound:
      return "sound";
    case PackObjectType::Record:
      return "record";
    case PackObjectType::Atlas:
      return "atlas";
    case PackObjectType::Manifest:
      return "manifest";
  }
  return "unknown";
}

bool IsValidPackObjectName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxPackObjectName && IsPrintableUtf8(name);
}

bool ContentPack::LooksLikePack(std::string_view bytes) {
  return bytes.size() >= kPackHeaderSize && std::equal(kMagic, kMagic + 4, bytes.begin());
}

std::shared_ptr<ContentPack> ContentPack::Open(std::string_view bytes, std::string* error) {
  if (bytes.size() < kPackHeaderSize) {
    Fail(error, "too short for a content pack");
    return nullptr;
  }
  if (!LooksLikePack(bytes)) {
    Fail(error, "not a content pack");
    return nullptr;
  }
  Cursor head(bytes.substr(4, kPackHeaderSize - 4));
  uint16_t version = 0, reserved = 0;
  uint32_t count = 0, crc = 0;
  head.U16(version);
  head.U16(reserved);
  head.U32(count);
  head.U32(crc);
  if (version != kVersion) {
    Fail(error, "unsupported content pack version " + std::to_string(version));
    return nullptr;
  }
  const std::string_view body = bytes.substr(kPackHeaderSize);
  if (Crc(body) != crc) {
    Fail(error, "content pack is damaged (checksum)");
    return nullptr;
  }
  if (count > kMaxPackObjects || size_t(count) * kMinObjectSize > body.size()) {
    Fail(error, "object count does not fit the pack");
    return nullptr;
  }
  auto pack = std::make_shared<ContentPack>();
  pack->objects_.reserve(count);
  std::set<std::string> seen;
  Cursor in(body);
  for (uint32_t i = 0; i < count; ++i) {
    PackObject o;
    uint8_t tag = 0, pad = 0;
    uint16_t nameLen = 0, typeLen = 0;
    uint32_t dataLen = 0;
    if (!in.U8(tag) || !in.U8(pad) || !in.U16(nameLen) || !in.Take(nameLen, o.name) ||
        !in.U16(typeLen) || !in.Take(typeLen, o.recordType) || !in.U32(dataLen) ||
        !in.Take(dataLen, o.data)) {
      Fail(error, "object " + std::to_string(i) + " runs past the end of the pack");
      return nullptr;
    }
    if (!ValidType(tag) || pad != 0) {
      Fail(error, "object " + std::to_string(i) + " has an unknown type");
      return nullptr;
    }
    o.type = PackObjectType(tag);
    if (!CheckObject(o, seen, error)) return nullptr;
    pack->objects_.push_back(std::move(o));
  }
  if (in.left() != 0) {
    Fail(error, "bytes after the last object");
    return nullptr;
  }
  return pack;
}

const PackObject* ContentPack::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (EqualsIgnoreCase(o.name, name)) return &o;
  }
  return nullptr;
}

const PackObject* ContentPack::Find(std::string_view name, PackObjectType type) const {
  const PackObject* o = Find(name);
  return o && o->type == type ? o : nullptr;
}

bool WritePack(const std::vector<PackObject>& objects, std::string& out, std::string* error) {
  if (objects.size() > kMaxPackObjects) return Fail(error, "too many objects");
  std::set<std::string> seen;
  std::string body;
  for (const auto& o : objects) {
    if (!CheckObject(o, seen, error)) return false;
    body.push_back(char(o.type));
    body.push_back(0);
    Put16(body, uint16_t(o.name.size()));
    body += o.name;
    Put16(body, uint16_t(o.recordType.size()));
    body += o.recordType;
    Put32(body, uint32_t(o.data.size()));
    body += o.data;
  }
  out.assign(kMagic, 4);
  Put16(out, kVersion);
  Put16(out, 0);
  Put32(out, uint32_t(objects.size()));
  Put32(out, Crc(body));
  out += body;
  return true;
}

}  // namespace engine::assets
