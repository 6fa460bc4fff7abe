#include "game/content/R2_Types.h"

#include "engine/assets/PackManifest.h"
#include "engine/core/TypeName.h"

using namespace engine::assets;

const char* R2_LocationName(R2_AssetLocation loc) {
  switch (loc) {
    case R2_AssetLocation::Unknown:
      return "Unknown";
    case R2_AssetLocation::Resources:
      return "Resources";
    case R2_AssetLocation::StreamingAssets:
      return "StreamingAssets";
    case R2_AssetLocation::Web:
      return "Web";
    case R2_AssetLocation::AssetBundle:
      return "AssetBundle";
    case R2_AssetLocation::Local:
      return "Local";
    case R2_AssetLocation::WebCache:
      return "WebCache";
    case R2_AssetLocation::Updatable_Resources:
      return "Updatable_Resources";
    case R2_AssetLocation::Updatable_StreamingAsset:
      return "Updatable_StreamingAsset";
  }
  thread_local std::string number;
  number = std::to_string(int32_t(loc));
  return number.c_str();
}

const char* R2_StatusName(R2_ProcessStatus status) {
  switch (status) {
    case R2_ProcessStatus::Idle:
      return "Idle";
    case R2_ProcessStatus::Validate:
      return "Validate";
    case R2_ProcessStatus::Start:
      return "Start";
    case R2_ProcessStatus::Download:
      return "Download";
    case R2_ProcessStatus::Dependency:
      return "Dependency";
    case R2_ProcessStatus::Wait4Retry:
      return "Wait4Retry";
    case R2_ProcessStatus::Error:
      return "Error";
    case R2_ProcessStatus::Cancel:
      return "Cancel";
    case R2_ProcessStatus::Complete:
      return "Complete";
  }
  return "Unknown";
}

std::any R2_NaturalObject(const ContentPack& pack, const PackObject& o) {
  switch (o.type) {
    case PackObjectType::Text:
    case PackObjectType::Bytes:
      return MakeTextAsset(o);
    case PackObjectType::Image:
      return r2_detail::ImageFromObject(pack, o);
    case PackObjectType::Sound:
      return r2_detail::SoundFromObject(pack, o);
    case PackObjectType::Atlas:
      return r2_detail::AtlasFromObject(pack, o);
    case PackObjectType::Manifest: {
      auto m = PackManifest::Parse(o.data);
      if (m) return m;
      return {};
    }
    case PackObjectType::Record:
      return std::make_shared<PackObject>(o);
  }
  return {};
}

std::string R2_Describe(const std::any& value) {
  if (!value.has_value()) return "null";
  if (auto* s = std::any_cast<std::string>(&value))
    return "String(" + std::to_string(s->size()) + ")";
  if (auto* t = std::any_cast<std::shared_ptr<TextAsset>>(&value))
    return "TextAsset " + ((*t) ? (*t)->name : "null");
  if (auto* i = std::any_cast<std::shared_ptr<Image>>(&value))
    return "Texture " + ((*i) ? (*i)->name : "null");
  if (auto* p = std::any_cast<std::shared_ptr<ContentPack>>(&value))
    return "AssetBundle " + ((*p) ? (*p)->name : "null");
  return engine::ShortTypeName(value.type());
}

namespace r2_detail {

R2_Type Make(std::string name, std::type_index data, R2_Kind kind) {
  R2_Type t;
  t.name = std::move(name);
  t.data = data;
  t.kind = kind;
  return t;
}

namespace {
bool IsTextLike(const PackObject& o) {
  return o.type == PackObjectType::Text || o.type == PackObjectType::Bytes;
}
}  // namespace

std::any TextFromObject(const ContentPack&, const PackObject& o) {
  if (!IsTextLike(o)) return {};
  return o.data;
}
std::any BytesFromObject(const ContentPack&, const PackObject& o) {
  if (!IsTextLike(o)) return {};
  return R2_Bytes(o.data.begin(), o.data.end());
}
std::any TextAssetFromObject(const ContentPack&, const PackObject& o) {
  if (!IsTextLike(o)) return {};
  return MakeTextAsset(o);
}
std::any ImageFromObject(const ContentPack&, const PackObject& o) {
  if (o.type != PackObjectType::Image) return {};
  auto img = DecodeImage(o.name, o.data);
  if (!img) return {};
  return img;
}
std::any SoundFromObject(const ContentPack&, const PackObject& o) {
  if (o.type != PackObjectType::Sound) return {};
  auto s = DecodeSound(o.name, o.data);
  if (!s) return {};
  return s;
}
std::any AtlasFromObject(const ContentPack& pack, const PackObject& o) {
  if (o.type != PackObjectType::Atlas) return {};
  auto a = SpriteAtlas::FromPack(pack, o);
  if (!a) return {};
  return a;
}

std::any TextFromBytes(std::string_view, std::string&& bytes) {
  return std::move(bytes);
}
std::any BytesFromBytes(std::string_view, std::string&& bytes) {
  return R2_Bytes(bytes.begin(), bytes.end());
}
std::any TextAssetFromBytes(std::string_view name, std::string&& bytes) {
  auto t = std::make_shared<TextAsset>();
  t->name = std::string(name);
  t->text = std::move(bytes);
  return t;
}
std::any ImageFromBytes(std::string_view name, std::string&& bytes) {
  auto img = DecodeImage(name, bytes);
  if (!img) return {};
  return img;
}
std::any SoundFromBytes(std::string_view name, std::string&& bytes) {
  auto s = DecodeSound(name, bytes);
  if (!s) return {};
  return s;
}
std::any PackFromBytes(std::string_view name, std::string&& bytes) {
  auto p = ContentPack::Open(bytes);
  if (!p) return {};
  p->name = std::string(name);
  return p;
}

}  // namespace r2_detail
