// Module: the versioned download cache
//
// Downloads that carry a version (a pack's content hash) are kept in the
// persistent data folder, one folder per URL and one file per version:
//   <persistent>/DownloadCache/<hash of the URL without its query>/<version>
// Storing a version removes the URL's other versions. Versions are plain
// names (letters, digits, "-", "_", at most 64); anything else is never
// cached, so a version can never name a path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

class DownloadCache {
 public:
  static std::filesystem::path Folder();
  static bool IsValidVersion(std::string_view version);
  static std::filesystem::path PathFor(std::string_view url, std::string_view version);

  static bool Has(std::string_view url, std::string_view version);
  static std::optional<std::string> Load(std::string_view url, std::string_view version);
  static bool Store(std::string_view url, std::string_view version, std::string_view bytes);
};

}  // namespace engine::net
