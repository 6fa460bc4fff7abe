// Content packs come from the server and the device cache: whatever bytes
// arrive, opening them and reading every object must stay safe.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/ContentPack.h"
#include "engine/assets/PackManifest.h"
#include "engine/assets/PackObjects.h"
#include "engine/assets/SpriteAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::assets;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto pack = ContentPack::Open(bytes, &error);
  // The raw bytes also go straight to the typed readers, as the checksum
  // would otherwise keep the fuzzer from ever reaching them.
  PackManifest::Parse(bytes);
  DecodeImage("fuzz", bytes);
  DecodeSound("fuzz", bytes);
  if (!pack) return 0;
  for (const auto& o : pack->objects()) {
    pack->Find(o.name);
    switch (o.type) {
      case PackObjectType::Manifest:
        PackManifest::Parse(o.data);
        break;
      case PackObjectType::Atlas:
        SpriteAtlas::FromPack(*pack, o);
        break;
      case PackObjectType::Image:
        DecodeImage(o.name, o.data);
        break;
      case PackObjectType::Sound:
        DecodeSound(o.name, o.data);
        break;
      default:
        MakeTextAsset(o);
        break;
    }
  }
  return 0;
}
