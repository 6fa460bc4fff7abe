#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/platform/Host.h"
#include "engine/platform/WriteQueue.h"

namespace engine::platform {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
fs::path g_persistent;
fs::path g_share;
// Files of ours written before this moment belong to an earlier process.
const fs::file_time_type g_runStart = fs::file_time_type::clock::now();

// The process id in a temporary's name ("x.tmp123" -> 123), or -1.
long TemporaryOwner(const std::string& name) {
  const size_t at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return -1;
  const std::string digits = name.substr(at + 4);
  if (digits.empty() || digits.size() > 9) return -1;
  for (char c : digits)
    if (c < '0' || c > '9') return -1;
  return std::stol(digits);
}

bool IsRunning(long pid) {
  if (pid <= 0) return false;
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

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
  // What was asked for in the old folder lands there first.
  WaitForWrites();
  std::lock_guard lock(g_mutex);
  g_persistent = dir;
}

void SetSharePath(const fs::path& shareDir) {
  std::lock_guard lock(g_mutex);
  g_share = shareDir;
}

std::string PlatformName() { return HostPlatformName(); }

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
  const fs::path tmp = TemporaryPathFor(path);
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    // An empty view may have no buffer at all, and fwrite's buffer must not be null.
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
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
  FileWritten();
  return true;
}

bool MoveAside(const fs::path& path, fs::path& moved, std::string& why) {
  moved = path;
  moved += ".bad";
  std::error_code ec;
  fs::remove(moved, ec);
  fs::rename(path, moved, ec);
  if (ec) why = ec.message();
  return !ec;
}

fs::path TemporaryPathFor(const fs::path& path) {
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid());
  return tmp;
}

int RemoveStaleTemporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  const long self = long(::getpid());
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& e = *it;
    std::error_code fe;
    if (!e.is_regular_file(fe) || e.is_symlink(fe)) continue;
    const long owner = TemporaryOwner(e.path().filename().string());
    if (owner < 0) continue;
    bool stale = !IsRunning(owner);
    if (owner == self) {
      const auto written = e.last_write_time(fe);
      stale = !fe && written < g_runStart;
    }
    if (stale && fs::remove(e.path(), fe)) ++removed;
  }
  return removed;
}

bool AppendFile::Open(const fs::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ >= 0) path_ = path;
  return fd_ >= 0;
}

void AppendFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

bool AppendFile::Append(const fs::path& path, std::string_view text, uint64_t maxBytes) {
  struct stat held {}, named {};
  // The open file must still be the one the path names: deleted or rotated
  // away, it would swallow what is written to it.
  const bool same = fd_ >= 0 && path_ == path && ::fstat(fd_, &held) == 0 && held.st_nlink > 0 &&
                    ::stat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
                    named.st_dev == held.st_dev;
  if (!same || uint64_t(held.st_size) >= maxBytes) {
    RotateFile(path, maxBytes);
    if (!Open(path)) return false;
  }
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(size_t(n));
  }
  return true;
}

bool RotateFile(const fs::path& path, uint64_t maxBytes) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size < maxBytes) return false;
  fs::path old = path;
  old += ".1";
  fs::rename(path, old, ec);
  return !ec;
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
