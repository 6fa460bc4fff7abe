#include "engine/net/DownloadCache.h"

#include <cstdint>
#include <system_error>

#include "engine/platform/Platform.h"

namespace engine::net {
namespace fs = std::filesystem;
namespace {

// Folder name for a URL: FNV-1a, 64 bits, stable across builds.
std::string UrlKey(std::string_view url) {
  if (auto q = url.find('?'); q != std::string_view::npos) url = url.substr(0, q);
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : url) {
    h ^= uint8_t(c);
    h *= 0x100000001b3ULL;
  }
  static const char* kDigits = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 0; i < 16; ++i) out[15 - size_t(i)] = kDigits[(h >> (4 * i)) & 15];
  return out;
}

}  // namespace

fs::path DownloadCache::Folder() {
  return platform::PersistentDataPath() / "DownloadCache";
}

bool DownloadCache::IsValidVersion(std::string_view v) {
  if (v.empty() || v.size() > 64) return false;
  for (char c : v) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

fs::path DownloadCache::PathFor(std::string_view url, std::string_view version) {
  return Folder() / UrlKey(url) / std::string(version);
}

bool DownloadCache::Has(std::string_view url, std::string_view version) {
  if (!IsValidVersion(version)) return false;
  std::error_code ec;
  return fs::is_regular_file(PathFor(url, version), ec);
}

std::optional<std::string> DownloadCache::Load(std::string_view url, std::string_view version) {
  if (!Has(url, version)) return std::nullopt;
  std::string bytes;
  if (!platform::ReadFile(PathFor(url, version), bytes)) return std::nullopt;
  return bytes;
}

bool DownloadCache::Store(std::string_view url, std::string_view version, std::string_view bytes) {
  if (!IsValidVersion(version)) return false;
  const fs::path file = PathFor(url, version);
  if (!platform::WriteFileAtomic(file, bytes)) return false;
  // Only the newest version of a URL is worth keeping.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(file.parent_path(), ec)) {
    if (e.path().filename() != file.filename()) fs::remove_all(e.path(), ec);
  }
  return true;
}

}  // namespace engine::net
