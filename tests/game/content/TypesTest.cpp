// Content types other than text: pictures, sounds, typed records and atlases,
// from packs, local files, the web and the built-in resources.
#include <gtest/gtest.h>

#include "tests/game/content/ContentFixture.h"
#include "tests/support/Png.h"

namespace {

using namespace content_test;
using testing_support::WriteAll;

const std::string kWav = std::string("RIFF\0\0\0\0WAVEfmt ", 16);

// A tile set as a pack record: its faces name a picture of the same pack.
struct FaceSet {
  static constexpr const char* kContentType = "FaceSet";
  int Id = 0;
  std::string faces;
  std::shared_ptr<engine::assets::Image> picture;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("faces", faces);
  }
  bool OnLoaded(const engine::assets::ContentPack& pack, std::string& error) {
    const auto* o = pack.Find(faces, PackObjectType::Image);
    if (o) picture = engine::assets::DecodeImage(o->name, o->data);
    if (!picture) error = "no picture " + faces;
    return bool(picture);
  }
};

class Types : public ContentTest {};

TEST_F(Types, PacksDeliverPicturesSoundsRecordsAndAtlases) {
  Build({{"tileset/7",
          {{"faces", PackObjectType::Image, "", testing_support::PngHeader(64, 80)},
           {"set", PackObjectType::Record, "FaceSet", R"({"Id":7,"faces":"faces"})"},
           {"broken", PackObjectType::Record, "FaceSet", R"({"Id":8,"faces":"nothere"})"},
           {"click", PackObjectType::Sound, "", kWav},
           {"minimap", PackObjectType::Atlas, "",
            engine::assets::SpriteAtlas::ToJson({{"map_5001", "faces", 0, 0, 32, 40}})}},
          {}}},
        true);
  StartWorld();
  Outcome<FaceSet> set, broken;
  Outcome<engine::assets::Image> picture;
  Outcome<engine::assets::Sound> click;
  Outcome<engine::assets::SpriteAtlas> atlas;
  set.Watch(Resources2::Load_AssetBundle<FaceSet>("tileset/7|set"));
  broken.Watch(Resources2::Load_AssetBundle<FaceSet>("tileset/7|broken"));
  picture.Watch(Resources2::Load_AssetBundle<engine::assets::Image>("tileset/7|faces"));
  click.Watch(Resources2::Load_AssetBundle<engine::assets::Sound>("tileset/7"));  // the only sound
  atlas.Watch(Resources2::Load_AssetBundle<engine::assets::SpriteAtlas>("tileset/7|minimap"));
  ASSERT_TRUE(RunUntil([&] {
    return set.done() && broken.done() && picture.done() && click.done() && atlas.done();
  }));
  ASSERT_TRUE(set.data) << set.error;
  EXPECT_EQ(set.data->Id, 7);
  ASSERT_TRUE(set.data->picture);
  EXPECT_EQ(set.data->picture->width, 64);
  EXPECT_NE(broken.error.find("Error loading asset <broken> of type <FaceSet>"), std::string::npos)
      << broken.error;
  ASSERT_TRUE(picture.data) << picture.error;
  EXPECT_EQ(picture.data->height, 80);
  ASSERT_TRUE(click.data) << click.error;
  EXPECT_EQ(click.data->name, "click");
  ASSERT_TRUE(atlas.data) << atlas.error;
  EXPECT_EQ(atlas.data->GetSprite("map_5001")->w, 32);
}

TEST_F(Types, PicturesAndSoundsFromFilesTheWebAndTheApplication) {
  WriteAll(data_ / "photo.png", testing_support::PngHeader(10, 20));
  WriteAll(data_ / "notapicture.png", "hello");
  WriteAll(data_ / "tap.wav", kWav);
  WriteAll(serverDir_ / "remote.png", testing_support::PngHeader(3, 4));
  WriteAll(share_ / "Resources/pictures/logo.png", testing_support::PngHeader(5, 6));
  StartWorld();
  Outcome<engine::assets::Image> local, bad, remote, builtIn;
  Outcome<engine::assets::Sound> tap;
  auto target = std::make_shared<engine::assets::Image>();
  local.Watch(Resources2::Load_Local<engine::assets::Image>("photo.png"))
      ->Set_TargetTexture(target);
  bad.Watch(Resources2::Load_Local<engine::assets::Image>("notapicture.png"));
  remote.Watch(Resources2::Load_Web<engine::assets::Image>("remote.png"));
  builtIn.Watch(Resources2::Load_Resources<engine::assets::Image>("pictures/logo.png"));
  tap.Watch(Resources2::Load_Local<engine::assets::Sound>("tap.wav"));
  ASSERT_TRUE(RunUntil(
      [&] { return local.done() && bad.done() && remote.done() && builtIn.done() && tap.done(); }));
  EXPECT_EQ(local.data, target) << "decoded into the caller's texture";
  EXPECT_EQ(target->width, 10);
  EXPECT_NE(bad.error.find("is not a picture"), std::string::npos) << bad.error;
  ASSERT_TRUE(remote.data) << remote.error;
  EXPECT_EQ(remote.data->width, 3);
  ASSERT_TRUE(builtIn.data) << builtIn.error;
  EXPECT_EQ(builtIn.data->height, 6);
  ASSERT_TRUE(tap.data) << tap.error;
}

TEST_F(Types, TheFacadeIsOneComponentKeptAcrossScenes) {
  EXPECT_EQ(Resources2::Api(), nullptr) << "no App runs yet";
  EXPECT_EQ(Resources2::Load_Resources<std::string>("x"), nullptr);
  StartWorld();
  Resources2* api = Resources2::Api();
  ASSERT_TRUE(api);
  EXPECT_EQ(api->gameObject()->name(), "~Resources2");
  engine::Ref<Resources2> second =
      engine::GameObject::Create("another")->AddComponent<Resources2>();
  RunFrames(1);
  EXPECT_FALSE(second) << "a second facade destroys itself";
  EXPECT_EQ(Resources2::Api(), api);
}

}  // namespace
