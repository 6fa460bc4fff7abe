#include "engine/assets/PackLayout.h"

#include <algorithm>

namespace engine::assets {

std::string PackSubFolder(int mode) {
  switch (mode & 7) {
    case 1:
      return "unc";
    case 2:
      return "lz4";
    case 3:
      return "lzma";
    default:
      return "";
  }
}

std::string PackServerExtension(int mode) {
  const bool crypt = mode & kModeEncrypt;
  const bool press = mode & kModeRecompress;
  if (crypt && press) return ".z";
  if (crypt) return ".c";
  if (press) return ".r";
  return "";
}

std::string PackCacheExtension(int mode) {
  return (mode & kModeEncrypt) ? ".c" : "";
}

std::string PackCryptKey(std::string_view name) {
  std::string key(name);
  std::replace(key.begin(), key.end(), '\\', '-');
  std::replace(key.begin(), key.end(), '/', '-');
  return key;
}

void CryptBytes(uint8_t* bytes, size_t size, std::string_view key) {
  if (key.empty()) return;
  const std::string k = PackCryptKey(key);
  const size_t n = std::min({size, k.size(), size_t(1024)});
  for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(bytes[i] ^ uint8_t(k[i]));
}

void CryptBytes(std::string& bytes, std::string_view key) {
  CryptBytes(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), key);
}

}  // namespace engine::assets
