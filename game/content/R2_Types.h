// Content layer: places, statuses and the content types a request can ask for.
//
// A request names its content type as a template argument; the value it
// delivers (its Data) is:
//   std::string                       text
//   R2_Bytes                          raw bytes
//   engine::assets::TextAsset         shared_ptr<TextAsset> (named text object)
//   engine::assets::Image             shared_ptr<Image> (a picture / texture, PNG bytes)
//   engine::assets::Sound             shared_ptr<Sound> (a sound clip)
//   engine::assets::ContentPack       shared_ptr<ContentPack> (a whole content pack)
//   engine::assets::SpriteAtlas       shared_ptr<SpriteAtlas>
//   a record type R                   shared_ptr<R>: a struct with Fields() (engine/serial)
//                                     and `static constexpr const char* kContentType`,
//                                     the type name its pack objects carry; it may also
//                                     have `bool OnLoaded(const ContentPack&, std::string&
//                                     error)` to pick up pictures of the same pack
//   std::vector<E> (E not uint8_t)    an array: vector of E's Data
// Inside the layer delivered values travel as std::any holding the Data.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/ContentPack.h"
#include "engine/assets/PackObjects.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/serial/Json.h"

// Places (bit flags)
enum class R2_AssetLocation : int32_t {
  Unknown = 0,
  Resources = 1,
  StreamingAssets = 2,
  Web = 4,
  AssetBundle = 8,
  Local = 32,
  WebCache = 36,
  Updatable_Resources = 37,
  Updatable_StreamingAsset = 38,
};
inline bool R2_Has(R2_AssetLocation loc, R2_AssetLocation bit) {
  return (int32_t(loc) & int32_t(bit)) != 0;
}
const char* R2_LocationName(R2_AssetLocation loc);  // "WebCache", or the number

enum class R2_ProcessStatus : int32_t {
  Idle = 0,
  Validate = 1,
  Start = 2,
  Download = 3,
  Dependency = 4,
  Wait4Retry = 5,
  Error = 6,
  Cancel = 7,
  Complete = 8,
};
const char* R2_StatusName(R2_ProcessStatus status);

enum class R2_GlobalId : int32_t { None = 0, NotFound = 1, Invalid = 2, Valid = 3 };

using R2_Bytes = std::vector<uint8_t>;

// What a content type is, at run time.
enum class R2_Kind { Text, Bytes, TextAsset, Texture, Sound, Pack, Atlas, Record, Array };

struct R2_Type {
  std::string name;  // for messages: "String", "Byte[]", "TextAsset", "TileSet[]", ...
  std::type_index data = typeid(void);  // type of the delivered value
  R2_Kind kind = R2_Kind::Text;
  const R2_Type* element = nullptr;  // arrays
  std::string recordType;            // records: the type name their pack objects carry
  // The delivered value made from a pack object, or an empty any when the
  // object is not of this type.
  std::any (*fromObject)(const engine::assets::ContentPack&,
                         const engine::assets::PackObject&) = nullptr;
  // The delivered value made from a file's or resource's bytes (empty any
  // when they are not of this type); null for types files cannot carry.
  std::any (*fromBytes)(std::string_view name, std::string&& bytes) = nullptr;

  bool operator==(const R2_Type& o) const { return data == o.data; }
  bool isArray() const { return kind == R2_Kind::Array; }
};

// An object of a pack in the form it has by itself (for lookups by name
// whatever the requested type): TextAsset, Image, Sound, SpriteAtlas,
// PackManifest, or the PackObject itself for typed records.
std::any R2_NaturalObject(const engine::assets::ContentPack& pack,
                          const engine::assets::PackObject& object);
// A short text for a delivered value, for messages.
std::string R2_Describe(const std::any& value);

// Traits --------------------------------------------------------------------

template <class T>
concept R2_RecordType = requires {
  { T::kContentType } -> std::convertible_to<const char*>;
};

template <class T>
struct R2_Traits;

namespace r2_detail {
std::any TextFromObject(const engine::assets::ContentPack&, const engine::assets::PackObject&);
std::any BytesFromObject(const engine::assets::ContentPack&, const engine::assets::PackObject&);
std::any TextAssetFromObject(const engine::assets::ContentPack&, const engine::assets::PackObject&);
std::any ImageFromObject(const engine::assets::ContentPack&, const engine::assets::PackObject&);
std::any SoundFromObject(const engine::assets::ContentPack&, const engine::assets::PackObject&);
std::any AtlasFromObject(const engine::assets::ContentPack&, const engine::assets::PackObject&);
std::any TextFromBytes(std::string_view, std::string&&);
std::any BytesFromBytes(std::string_view, std::string&&);
std::any TextAssetFromBytes(std::string_view, std::string&&);
std::any ImageFromBytes(std::string_view, std::string&&);
std::any SoundFromBytes(std::string_view, std::string&&);
std::any PackFromBytes(std::string_view, std::string&&);
R2_Type Make(std::string name, std::type_index data, R2_Kind kind);

template <class T>
concept HasOnLoaded = requires(T& t, const engine::assets::ContentPack& p, std::string& e) {
  { t.OnLoaded(p, e) } -> std::convertible_to<bool>;
};

template <class R>
std::any RecordFromObject(const engine::assets::ContentPack& pack,
                          const engine::assets::PackObject& o) {
  if (o.type != engine::assets::PackObjectType::Record || o.recordType != R::kContentType)
    return {};
  auto r = std::make_shared<R>();
  if (!engine::serial::FromJsonInto(o.data, *r)) return {};
  if constexpr (HasOnLoaded<R>) {
    std::string error;
    if (!r->OnLoaded(pack, error)) return {};
  }
  return r;
}

template <class R>
std::any RecordFromBytes(std::string_view, std::string&& bytes) {
  auto r = std::make_shared<R>();
  if (!engine::serial::FromJsonInto(bytes, *r)) return {};
  return r;
}
}  // namespace r2_detail

template <>
struct R2_Traits<std::string> {
  using Data = std::string;
  static R2_Type Describe() {
    R2_Type t = r2_detail::Make("String", typeid(Data), R2_Kind::Text);
    t.fromObject = r2_detail::TextFromObject;
    t.fromBytes = r2_detail::TextFromBytes;
    return t;
  }
};
template <>
struct R2_Traits<R2_Bytes> {
  using Data = R2_Bytes;
  static R2_Type Describe() {
    R2_Type t = r2_detail::Make("Byte[]", typeid(Data), R2_Kind::Bytes);
    t.fromObject = r2_detail::BytesFromObject;
    t.fromBytes = r2_detail::BytesFromBytes;
    return t;
  }
};
template <>
struct R2_Traits<engine::assets::TextAsset> {
  using Data = std::shared_ptr<engine::assets::TextAsset>;
  static R2_Type Describe() {
    R2_Type t = r2_detail::Make("TextAsset", typeid(Data), R2_Kind::TextAsset);
    t.fromObject = r2_detail::TextAssetFromObject;
    t.fromBytes = r2_detail::TextAssetFromBytes;
    return t;
  }
};
template <>
struct R2_Traits<engine::assets::Image> {
  using Data = std::shared_ptr<engine::assets::Image>;
  static R2_Type Describe() {
    R2_Type t = r2_detail::Make("Texture", typeid(Data), R2_Kind::Texture);
    t.fromObject = r2_detail::ImageFromObject;
    t.fromBytes = r2_detail::ImageFromBytes;
    return t;
  }
};
template <>
struct R2_Traits<engine::assets::Sound> {
  using Data = std::shared_ptr<engine::assets::Sound>;
  static R2_Type Describe() {
    R2_Type t = r2_detail::Make("AudioClip", typeid(Data), R2_Kind::Sound);
    t.fromObject = r2_detail::SoundFromObject;
    t.fromBytes = r2_detail::SoundFromBytes;
    return t;
  }
};
template <>
struct R2_Traits<engine::assets::ContentPack> {
  using Data = std::shared_ptr<engine::assets::ContentPack>;
  static R2_Type Describe() {
    R2_Type t = r2_detail::Make("AssetBundle", typeid(Data), R2_Kind::Pack);
    t.fromBytes = r2_detail::PackFromBytes;
    return t;
  }
};
template <>
struct R2_Traits<engine::assets::SpriteAtlas> {
  using Data = std::shared_ptr<engine::assets::SpriteAtlas>;
  static R2_Type Describe() {
    R2_Type t = r2_detail::Make("SpriteAtlas", typeid(Data), R2_Kind::Atlas);
    t.fromObject = r2_detail::AtlasFromObject;
    return t;
  }
};
template <R2_RecordType R>
struct R2_Traits<R> {
  using Data = std::shared_ptr<R>;
  static R2_Type Describe() {
    R2_Type t = r2_detail::Make(R::kContentType, typeid(Data), R2_Kind::Record);
    t.recordType = R::kContentType;
    t.fromObject = r2_detail::RecordFromObject<R>;
    t.fromBytes = r2_detail::RecordFromBytes<R>;
    return t;
  }
};

template <class T>
const R2_Type& R2_TypeOf();

template <class E>
struct R2_Traits<std::vector<E>> {
  using Data = std::vector<typename R2_Traits<E>::Data>;
  static R2_Type Describe() {
    const R2_Type& e = R2_TypeOf<E>();
    R2_Type t = r2_detail::Make(e.name + "[]", typeid(Data), R2_Kind::Array);
    t.element = &e;
    return t;
  }
};

// The one descriptor of T (compared by the delivered type).
template <class T>
const R2_Type& R2_TypeOf() {
  static const R2_Type type = R2_Traits<T>::Describe();
  return type;
}
