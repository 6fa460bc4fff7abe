#include "engine/assets/PackBuilder.h"

#include <gtest/gtest.h>

#include "engine/assets/LzmaContainer.h"
#include "engine/assets/PackManifest.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine::assets;
using testing_support::ReadAll;

std::vector<PackSource> Sources() {
  return {
      {"mapdata/Chapter1", {{"map_5001", PackObjectType::Text, "", "{}"}}, {"tileset/3"}},
      {"tileset/3", {{"set", PackObjectType::Record, "TileSet", "{\"Id\":3}"}}, {"common"}},
      {"common", {{"readme", PackObjectType::Text, "", "shared"}}, {}},
  };
}

// Reads a server file back the way the device does: unpack, unscramble, open.
std::shared_ptr<ContentPack> FromServer(const std::filesystem::path& file, const std::string& key) {
  std::string plain;
  if (!LzmaDecompress(ReadAll(file), plain)) return nullptr;
  CryptBytes(plain, key);
  return ContentPack::Open(plain);
}

TEST(PackBuilder, WritesServerFilesEmbeddedCopiesAndATransitiveManifest) {
  testing_support::TempDir out;
  PackBuildResult result;
  std::string error;
  ASSERT_TRUE(BuildPacks(Sources(), {}, out / "server", out / "Resources", result, &error))
      << error;
  EXPECT_EQ(result.manifestName, "Linux");
  ASSERT_EQ(result.packs.size(), 3u);
  EXPECT_EQ(result.packs[0].name, "mapdata/chapter1") << "pack names are lower-cased";

  auto chapter = FromServer(out / "server/unc/Linux/mapdata/chapter1.z", "mapdata/chapter1");
  ASSERT_TRUE(chapter);
  EXPECT_TRUE(chapter->Find("map_5001"));

  // The embedded copy is the scrambled, unpacked form, named by the hash.
  const std::string hash = result.packs[0].hash.ToString();
  std::string embedded = ReadAll(out / ("Resources/ab/" + hash));
  CryptBytes(embedded, "mapdata-chapter1");
  EXPECT_EQ(Hash128::Compute(embedded), result.packs[0].hash);

  auto manifestPack = FromServer(out / "server/unc/Linux/Linux.z", "Linux");
  ASSERT_TRUE(manifestPack);
  const PackObject* m = manifestPack->Find(kManifestObjectName, PackObjectType::Manifest);
  ASSERT_TRUE(m);
  auto manifest = PackManifest::Parse(m->data);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAssetBundleHash("mapdata/chapter1")->ToString(), hash);
  EXPECT_EQ(manifest->GetAllDependencies("mapdata/chapter1"),
            (std::vector<std::string>{"tileset/3", "common"}));
  std::string embeddedManifest = ReadAll(out / "Resources/ab/Linux");
  CryptBytes(embeddedManifest, "Linux");
  EXPECT_TRUE(ContentPack::Open(embeddedManifest));
}

TEST(PackBuilder, SameSourceSameHashAndRebuildsDropStaleEmbeddedCopies) {
  testing_support::TempDir out;
  PackBuildResult first, second;
  ASSERT_TRUE(BuildPacks(Sources(), {}, {}, out / "Resources", first));
  auto changed = Sources();
  changed[2].objects[0].data = "shared, edited";
  ASSERT_TRUE(BuildPacks(changed, {}, {}, out / "Resources", second));
  EXPECT_EQ(first.packs[0].hash, second.packs[0].hash);
  EXPECT_NE(first.packs[2].hash, second.packs[2].hash);
  EXPECT_FALSE(std::filesystem::exists(out / ("Resources/ab/" + first.packs[2].hash.ToString())));
  EXPECT_TRUE(std::filesystem::exists(out / ("Resources/ab/" + second.packs[2].hash.ToString())));
}

TEST(PackBuilder, ModesChooseFolderExtensionAndForm) {
  testing_support::TempDir out;
  PackBuildOptions plain;
  plain.mode = 1;
  plain.group = "extra";
  PackBuildResult result;
  ASSERT_TRUE(BuildPacks({Sources()[2]}, plain, out / "server", {}, result));
  EXPECT_EQ(result.manifestName, "extra");
  EXPECT_TRUE(ContentPack::Open(ReadAll(out / "server/unc/Linux/common")));
  EXPECT_TRUE(ContentPack::Open(ReadAll(out / "server/unc/Linux/extra")));
}

TEST(PackBuilder, RefusesNamesThatCouldLeaveTheOutputFolder) {
  struct Case {
    const char* story;
    std::vector<PackSource> packs;
    PackBuildOptions options;
  };
  PackBuildOptions badMode;
  badMode.mode = 4;
  PackBuildOptions badPlatform;
  badPlatform.platform = "../x";
  const Case cases[] = {
      {"dot-dot segment", {{"../evil", {}, {}}}, {}},
      {"absolute", {{"/etc/x", {}, {}}}, {}},
      {"backslash", {{"a\\b", {}, {}}}, {}},
      {"empty segment", {{"a//b", {}, {}}}, {}},
      {"unknown dependency", {{"a", {}, {"b"}}}, {}},
      {"twice", {{"a", {}, {}}, {"A", {}, {}}}, {}},
      {"mode without a folder", {{"a", {}, {}}}, badMode},
      {"platform with a path", {{"a", {}, {}}}, badPlatform},
  };
  for (const auto& c : cases) {
    testing_support::TempDir out;
    PackBuildResult result;
    std::string error;
    EXPECT_FALSE(BuildPacks(c.packs, c.options, out / "server", out / "Resources", result, &error))
        << c.story;
    EXPECT_FALSE(error.empty()) << c.story;
  }
}

}  // namespace
