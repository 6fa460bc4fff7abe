#include "engine/platform/Platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

namespace engine::platform {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
fs::path g_persistent;
fs::path g_share;

fs::path DefaultPersistent() {
  if (const char* env = std::getenv("MAHJONG_DATA_DIR"); env && *env) return fs::path(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "norvix-mahjong";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "norvix-mahjong";
  return fs::temp_directory_path() / "norvix-mahjong";
}

fs::path DefaultShare() {
  if (const char* env = std::getenv("MAHJONG_SHARE_DIR"); env && *env) return fs::path(env);
  return ExecutableDir().parent_path() / "share" / "mahjong";
}

}  // namespace

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path();
  return exe.parent_path();
}

fs::path PersistentDataPath() {
  std::lock_guard lock(g_mutex);
  if (g_persistent.empty()) g_persistent = DefaultPersistent();
  std::error_code ec;
  fs::create_directories(g_persistent, ec);
  return g_persistent;
}

fs::path ResourcesPath() { return DataPath() / "Resources"; }
fs::path StreamingAssetsPath() { return DataPath() / "StreamingAssets"; }

fs::path DataPath() {
  std::lock_guard lock(g_mutex);
  if (g_share.empty()) g_share = DefaultShare();
  return g_share;
}

void SetPersistentDataPath(const fs::path& dir) {
  std::lock_guard lock(g_mutex);
  g_persistent = dir;
}

void SetSharePath(const fs::path& shareDir) {
  std::lock_guard lock(g_mutex);
  g_share = shareDir;
}

std::string PlatformName() { return "Linux"; }

std::string AppVersion() { return MAHJONG_VERSION; }

bool ReadFile(const fs::path& path, std::string& out) {
  // A folder opens as a stream of absurd size; only regular files are read.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0) return false;
  out.resize(size_t(size));
  in.seekg(0);
  in.read(out.data(), size);
  return bool(in) || in.eof();
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    std::fclose(f);
    if (!ok || !flushed) {
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool IsInside(const fs::path& root, const fs::path& path) {
  const fs::path r = fs::weakly_canonical(fs::absolute(root)).lexically_normal();
  const fs::path p = fs::weakly_canonical(fs::absolute(path)).lexically_normal();
  auto ri = r.begin();
  auto pi = p.begin();
  for (; ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // trailing separator
    if (pi == p.end() || *ri != *pi) return false;
  }
  return true;
}

}  // namespace engine::platform
