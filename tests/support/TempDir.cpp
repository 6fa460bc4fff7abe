#include "tests/support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/platform/Platform.h"
#include "engine/platform/WriteQueue.h"

namespace testing_support {
namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("mahjong-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // A save still on its way would make the folder again.
  engine::platform::WaitForWrites();
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void PersistentDataTest::SetUp() { engine::platform::SetPersistentDataPath(data_.path()); }
void PersistentDataTest::TearDown() { engine::platform::SetPersistentDataPath({}); }

std::string ReadAll(const fs::path& path) {
  engine::platform::WaitForWrites();  // what the game saved is there to read
  std::ifstream in(path, std::ios::binary);
  if (!in || fs::is_directory(path)) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  engine::platform::WaitForWrites();  // not overwritten by a save on its way
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace testing_support
