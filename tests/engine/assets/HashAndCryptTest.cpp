#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Hash128.h"
#include "engine/assets/PackLayout.h"

namespace {

using namespace engine::assets;

TEST(Hash128, SameBytesSameHashOtherBytesOtherHash) {
  std::set<std::string> seen;
  // lengths around the 16-byte block edges, where tails are handled
  for (size_t n = 0; n < 40; ++n) {
    const std::string a(n, 'a');
    EXPECT_EQ(Hash128::Compute(a), Hash128::Compute(std::string(n, 'a')));
    EXPECT_TRUE(seen.insert(Hash128::Compute(a).ToString()).second) << n;
    if (n > 0) {
      std::string b = a;
      b[n - 1] = 'b';
      EXPECT_TRUE(seen.insert(Hash128::Compute(b).ToString()).second) << n;
    }
  }
}

TEST(Hash128, PrintsAs32HexDigitsAndParsesBack) {
  const Hash128 h = Hash128::Compute("mapdata/chapter1");
  const std::string text = h.ToString();
  ASSERT_EQ(text.size(), 32u);
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Hash128::Parse(text), h);
  EXPECT_EQ(Hash128::Parse("0123456789ABCDEF0123456789abcdef")->ToString(),
            "0123456789abcdef0123456789abcdef");
  for (const char* bad :
       {"", "0123", "0123456789abcdef0123456789abcdeg", "0123456789abcdef0123456789abcdef0"}) {
    EXPECT_FALSE(Hash128::Parse(bad)) << bad;
  }
  EXPECT_FALSE(Hash128::Parse("00000000000000000000000000000000")->isValid());
}

TEST(PackLayout, ModeNamesTheFoldersAndExtensions) {
  struct Case {
    int mode;
    const char* folder;
    const char* server;
    const char* cache;
  };
  const Case cases[] = {
      {25, "unc", ".z", ".c"},  {1, "unc", "", ""},     {2, "lz4", "", ""},
      {11, "lzma", ".c", ".c"}, {19, "lzma", ".r", ""}, {26, "lz4", ".z", ".c"},
      {4, "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PackSubFolder(c.mode), c.folder) << c.mode;
    EXPECT_EQ(PackServerExtension(c.mode), c.server) << c.mode;
    EXPECT_EQ(PackCacheExtension(c.mode), c.cache) << c.mode;
  }
}

TEST(PackLayout, ScramblingChangesAtMostKeyLengthAnd1024BytesAndUndoesItself) {
  struct Case {
    size_t dataSize;
    size_t keySize;
    size_t changed;
  };
  const Case cases[] = {{5000, 7, 7}, {5000, 2000, 1024}, {3, 7, 3}, {100, 0, 0}};
  for (const auto& c : cases) {
    const std::string original(c.dataSize, '\x55');
    std::string bytes = original;
    const std::string key(c.keySize, 'k');
    CryptBytes(bytes, key);
    size_t changed = 0;
    for (size_t i = 0; i < bytes.size(); ++i) changed += bytes[i] != original[i];
    EXPECT_EQ(changed, c.changed) << c.dataSize << "/" << c.keySize;
    CryptBytes(bytes, key);
    EXPECT_EQ(bytes, original);
  }
}

TEST(PackLayout, SlashesInTheKeyBecomeDashes) {
  EXPECT_EQ(PackCryptKey("mapdata/chapter1"), "mapdata-chapter1");
  EXPECT_EQ(PackCryptKey("a\\b/c"), "a-b-c");
  std::string viaSlash(20, '\0'), viaDash(20, '\0');
  CryptBytes(viaSlash, "mapdata/chapter1");
  CryptBytes(viaDash, "mapdata-chapter1");
  EXPECT_EQ(viaSlash, viaDash);
}

}  // namespace
