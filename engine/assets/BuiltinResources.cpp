#include "engine/assets/BuiltinResources.h"

#include "engine/platform/Platform.h"

namespace engine::resources {
namespace fs = std::filesystem;

std::optional<fs::path> Find(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const fs::path root = platform::ResourcesPath();
  const fs::path base = root / fs::path(path);
  if (!platform::IsInside(root, base)) return std::nullopt;
  static const char* kExtensions[] = {"", ".json", ".txt", ".bytes", ".tsv", ".png", ".wav", ".ogg"};
  std::error_code ec;
  for (const char* ext : kExtensions) {
    fs::path candidate = base;
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> LoadBytes(std::string_view path) {
  auto file = Find(path);
  if (!file) return std::nullopt;
  std::string out;
  if (!platform::ReadFile(*file, out)) return std::nullopt;
  return out;
}

std::optional<std::string> LoadText(std::string_view path) { return LoadBytes(path); }

}  // namespace engine::resources
