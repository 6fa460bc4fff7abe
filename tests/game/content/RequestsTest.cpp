// Requests, groups, setters and the small helpers of the content layer.
#include <gtest/gtest.h>

#include "game/content/R2_Cache.h"
#include "game/content/R2_Group.h"
#include "tests/game/content/ContentFixture.h"

namespace {

using namespace content_test;
using testing_support::WriteAll;

class Requests : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    WriteAll(share_ / "Resources/texts/a.txt", "text a");
    WriteAll(share_ / "Resources/texts/b.txt", "text b");
    StartWorld();
  }
};

int g_calls = 0;
void CountCall(const std::string&) {
  ++g_calls;
}

TEST_F(Requests, AnEmptyIdMakesNoRequestAndBackslashesBecomeSlashes) {
  EXPECT_EQ(Resources2::Load_Resources<std::string>(""), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "id to load should not be null or empty !"));
  auto r = Resources2::Load_Resources<std::string>("texts\\a");
  EXPECT_EQ(r->assetId, "texts/a");
  ASSERT_TRUE(RunUntil([&] { return r->isDone(); }));
  EXPECT_EQ(r->dataT, "text a");
}

TEST_F(Requests, ListenersSeeProgressZeroProgressOneThenCompletionAlready) {
  std::vector<std::string> seen;
  auto r = Resources2::Load_Resources<std::string>("texts/a");
  r->Set_OnProgress([&](float p) { seen.push_back("progress " + std::to_string(int(p * 100))); });
  r->_onComplete.Add([&](const std::any&) { seen.push_back("untyped"); });
  r->Set_OnComplete([&](const std::string&) {
    seen.push_back(r->isComplete() ? "typed, complete" : "typed, not complete");
  });
  ASSERT_TRUE(RunUntil([&] { return r->isDone(); }));
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.front(), "progress 0");
  EXPECT_EQ(seen[seen.size() - 3], "progress 100");
  EXPECT_EQ(seen[seen.size() - 2], "untyped");
  EXPECT_EQ(seen.back(), "typed, complete");
}

TEST_F(Requests, TheSameFunctionAddedTwiceRunsOnce) {
  g_calls = 0;
  auto r = Resources2::Load_Resources<std::string>("texts/a");
  r->Set_OnComplete(&CountCall)->Set_OnComplete(&CountCall)->Set_OnComplete(nullptr);
  ASSERT_TRUE(RunUntil([&] { return r->isDone(); }));
  EXPECT_EQ(g_calls, 1);
}

TEST_F(Requests, SettersAfterTheFirstPassAreRefused) {
  auto r = Resources2::Load_Resources<std::string>("texts/a")->Set_Priority(3);
  RunFrames(1);
  ASSERT_TRUE(r->validated);
  log_.Clear();
  r->Set_Priority(9)->Set_OnError([](const std::string&) {});
  EXPECT_EQ(r->_priority, 3);
  EXPECT_EQ(log_.Count("Loader already started, can not change configuration!"), 2);
  r->PreferWebContent();
  EXPECT_FALSE(r->preferLocalContent) << "the one setter that still works";
}

TEST_F(Requests, SettersRefuseWhatDoesNotFitTheType) {
  auto text = Resources2::Load_Resources<std::string>("texts/a");
  text->Set_Hash128(engine::assets::Hash128::Compute("x"));
  EXPECT_TRUE(log_.Contains(
      "Something wrong, Set_Hash128 only valid for loading AssetBundles from the web!"));
  text->Set_TargetTexture(std::make_shared<engine::assets::Image>());
  EXPECT_TRUE(log_.Contains(
      "Set_TargetTexture() is only valid when load Texture2D, currently loading <String>"));
  auto pack = Resources2::Load_Web<engine::assets::ContentPack>("x.pack");
  pack->Set_Hash128(engine::assets::Hash128::Compute("x"))
      ->Set_Hash128(engine::assets::Hash128::Compute("y"));
  EXPECT_TRUE(log_.Contains("Something wrong, hash128 already set!"));
  EXPECT_EQ(*pack->hash128, engine::assets::Hash128::Compute("x"));
  auto cache = std::make_shared<R2_AssetT<std::string>::Cache>();
  text->Set_Cache(cache, "a")->Set_Cache(cache, "b");
  EXPECT_TRUE(log_.Contains("CacheT already set!"));
  ASSERT_TRUE(RunUntil([&] { return text->isDone(); }));
  EXPECT_EQ((*cache)["a"], "text a") << "delivered content lands in the caller's cache";
}

TEST_F(Requests, DeliveriesOfTheWrongTypeFailTheRequest) {
  auto r = Resources2::Load_Resources<std::string>("texts/a");
  r->TriggerOnStart();
  r->TriggerOnComplete(std::any(42));
  EXPECT_TRUE(r->isError());
  EXPECT_EQ(r->error.rfind("Type missmatch! ", 0), 0u) << r->error;

  auto none = Resources2::Load_Resources<std::string>("texts/a");
  none->TriggerOnStart();
  none->TriggerOnComplete(std::any());
  EXPECT_EQ(none->error, "Loaded is null (might because type mismatched)! String");

  // An array keeps its places; an item of another type leaves its place empty.
  auto list = Resources2::Load_Resources<std::vector<engine::assets::TextAsset>>("texts/a");
  list->TriggerOnStart();
  auto item = std::make_shared<engine::assets::TextAsset>();
  list->TriggerOnComplete(
      std::vector<std::any>{std::any(item), std::any(std::string("not an asset"))});
  ASSERT_TRUE(list->isComplete());
  ASSERT_EQ(list->dataT.size(), 2u);
  EXPECT_EQ(list->dataT[0], item);
  EXPECT_EQ(list->dataT[1], nullptr);

  log_.Clear();
  r->TriggerOnComplete(std::any(std::string("late")));
  EXPECT_TRUE(log_.Contains("TriggerOnComplete() - Something wrong ! Invalid status <Error>"));
  EXPECT_TRUE(r->isError());
}

TEST_F(Requests, AGroupCompletesWithEveryMembersContent) {
  auto group = R2_Group::BeginGroup("texts");
  auto a = Resources2::Load_Resources<std::string>("texts/a");
  auto b = Resources2::Load_Resources<std::string>("texts/b");
  b->Set_Cache(std::make_shared<R2_AssetT<std::string>::Cache>(), "second");
  R2_Group::EndGroup("texts");
  auto outside = Resources2::Load_Resources<std::string>("texts/a");
  ASSERT_TRUE(RunUntil([&] { return group->isDone(); }));
  ASSERT_TRUE(group->isComplete()) << group->error;
  EXPECT_EQ(group->_children.size(), 2u);
  EXPECT_EQ(std::any_cast<std::string>(group->loadedDict.at("texts/a")), "text a");
  EXPECT_EQ(std::any_cast<std::string>(group->loadedDict.at("second")), "text b");
}

TEST_F(Requests, AGroupFailsWhenAnImportantMemberFails) {
  auto group = R2_Group::BeginGroup("broken");
  Resources2::Load_Resources<std::string>("texts/a");
  Resources2::Load_Resources<std::string>("texts/missing");
  R2_Group::EndGroup();
  ASSERT_TRUE(RunUntil([&] { return group->isDone(); }));
  EXPECT_TRUE(group->isError());
  EXPECT_NE(group->error.find("OnDependencyStatus() - Failed to load important asset"),
            std::string::npos);
}

TEST_F(Requests, GroupsNestAndMismatchedEndsAreLogged) {
  R2_Group::EndGroup();  // none open: nothing happens
  EXPECT_TRUE(R2_Group::openedGroups().empty());
  auto outer = R2_Group::BeginGroup("outer");
  auto inner = R2_Group::BeginGroup("inner");
  ASSERT_EQ(outer->_children.size(), 1u);
  EXPECT_FALSE(outer->_children[0].second) << "a nested group is not important";
  R2_Group::EndGroup("outer");
  EXPECT_TRUE(log_.Contains(
      "Begin/End Group not matched !\n Expecting to End group with name <outer> but the last "
      "opened group was <inner>"));
  EXPECT_EQ(R2_Group::openedGroups().size(), 2u);
  R2_Group::EndGroup("inner");
  R2_Group::EndGroup("outer");
  EXPECT_TRUE(R2_Group::openedGroups().empty());

  outer->AddDependency(outer, true);
  EXPECT_TRUE(log_.Contains("Something wrong ! Can not add self as dependency"));
  outer->AddDependency(inner, true);
  EXPECT_TRUE(log_.Contains("Already added"));
  inner->AddDependency(outer, true);
  EXPECT_TRUE(log_.Contains("Already added")) << "a parent cannot become its child's child";
}

TEST(ContentHelpers, CryptChangesAtMostTheKeysLengthAndUndoesItself) {
  R2_Bytes bytes(5000, 0x5a);
  const R2_Bytes original = bytes;
  Resources2::Crypt(bytes, std::string(2000, 'k'));
  size_t changed = 0;
  for (size_t i = 0; i < bytes.size(); ++i) changed += bytes[i] != original[i];
  EXPECT_EQ(changed, 1024u);
  Resources2::Crypt(bytes, std::string(2000, 'k'));
  EXPECT_EQ(bytes, original);
  std::string s = "mapdata";
  Resources2::Crypt(s, "");
  EXPECT_EQ(s, "mapdata");
}

TEST(ContentHelpers, AbsoluteUrlsAndBasePaths) {
  for (const char* id : {"file:///a", "http://x", "https://x", "jar:file://x"})
    EXPECT_TRUE(Resources2::IsAbsoluteURL(id)) << id;
  for (const char* id : {"mapdata/chapter1", "/tmp/x", "httpx"})
    EXPECT_FALSE(Resources2::IsAbsoluteURL(id)) << id;
  EXPECT_EQ(R2_URLConfig::ValidateURL("  http:\\\\cdn\\content "), "http://cdn/content/");
  EXPECT_EQ(R2_URLConfig::ValidateURL("http://cdn/"), "http://cdn/");
}

TEST(ContentHelpers, TheCacheKeepsTheMostRecentlyUsedStrongly) {
  engine::LogCapture log;
  R2_Cache cache("test", 2);
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), c = std::make_shared<int>(3);
  cache.Set("a", a);
  cache.Set("b", b);
  EXPECT_EQ(cache.Get<int>("a"), a);
  EXPECT_EQ(cache.list.back(), a) << "reading moves it to the end";
  cache.Set("c", c);
  ASSERT_EQ(cache.list.size(), 2u);
  EXPECT_EQ(cache.list[0], a);
  EXPECT_EQ(cache.list[1], c) << "b was dropped from the strong list";
  b.reset();
  EXPECT_EQ(cache.Get("b"), nullptr) << "nothing else held b";
  EXPECT_EQ(cache.dict.count("b"), 0u);
  cache.Set("a", c);
  EXPECT_EQ(cache.Get<int>("a"), a) << "an existing entry wins";
  EXPECT_EQ(cache.Get(""), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "key should not be null or empty"));

  R2_Cache weak("", 0);
  {
    auto held = std::make_shared<int>(7);
    weak.Set("x", held);
    EXPECT_EQ(weak.Get<int>("x"), held);
    EXPECT_TRUE(weak.list.empty());
  }
  EXPECT_EQ(weak.Get("x"), nullptr) << "a size-0 cache keeps nothing alive";
}

TEST_F(Requests, BasePathsComeFromTheRequestFirstThenTheSharedConfig) {
  auto pack = Resources2::Load_Web<engine::assets::ContentPack>("x");
  auto custom = std::make_shared<R2_CustomURL>();
  custom->webPath = "http://mirror/";
  pack->Set_CustomURL(custom);
  R2_AssetUpdater withCustom(pack);
  EXPECT_EQ(withCustom.GetBasePath(R2_AssetLocation::Web), "http://mirror/Linux/");
  custom->webPath = "";
  EXPECT_EQ(withCustom.GetBasePath(R2_AssetLocation::Web), server_.url() + "Linux/");
  EXPECT_EQ(withCustom.GetBasePath(R2_AssetLocation::Resources), "");
  EXPECT_EQ(withCustom.GetBasePath(R2_AssetLocation::Local), data_.path().string() + "/");
}

}  // namespace
