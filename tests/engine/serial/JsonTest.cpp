#include "engine/serial/Json.h"

#include <gtest/gtest.h>

namespace {

using engine::serial::FromJson;
using engine::serial::ToJson;

struct Slot {
  int x = 0;
  int y = 0;
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
  }
};

struct Record {
  int id = 7;
  float time = -1.0f;
  double ratio = 0.5;
  bool on = false;
  std::string name = "a";
  std::vector<int> counts;
  std::vector<Slot> slots;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("time", time);
    v("ratio", ratio);
    v("on", on);
    v("name", name);
    v("counts", counts);
    v("slots", slots);
  }
};

TEST(JsonWriting, IsCompactInDeclarationOrderWithDecimalPointsOnFloats) {
  Record r;
  r.time = 201.6f;
  r.counts = {1, 2};
  r.slots = {{1, -2}};
  r.name = "q\"\n";
  EXPECT_EQ(ToJson(r),
            R"({"id":7,"time":201.6,"ratio":0.5,"on":false,"name":"q\"\n","counts":[1,2],)"
            R"("slots":[{"x":1,"y":-2}]})");
  Record d;
  EXPECT_EQ(ToJson(d), R"({"id":7,"time":-1.0,"ratio":0.5,"on":false,"name":"a","counts":[],"slots":[]})");
}

TEST(JsonWriting, FloatsReadBackExactly) {
  for (float f : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.78f, -0.0f, 3e38f}) {
    Record r;
    r.time = f;
    auto back = FromJson<Record>(ToJson(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, f) << ToJson(r);
  }
}

TEST(JsonReading, TakesMembersByNameIgnoresUnknownKeepsDefaults) {
  auto r = FromJson<Record>(R"({"name":"b","extra":{"deep":[1]},"id":3,"slots":[{"y":4}]})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, 3);
  EXPECT_EQ(r->name, "b");
  EXPECT_EQ(r->time, -1.0f);
  ASSERT_EQ(r->slots.size(), 1u);
  EXPECT_EQ(r->slots[0].x, 0);
  EXPECT_EQ(r->slots[0].y, 4);
}

TEST(JsonReading, BadTextGivesAnErrorNamingTheMember) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"id\":", "not valid JSON"},
      {"[1,2]", "value is not an object"},
      {R"({"id":"3"})", "member 'id' is not a number"},
      {R"({"id":3.5})", "member 'id' is not an integer"},
      {R"({"id":99999999999})", "member 'id' is not an integer in range"},
      {R"({"counts":{}})", "member 'counts' is not an array"},
      {R"({"slots":[{"x":true}]})", "member 'slots[0].x' is not a number"},
      {R"({"on":1})", "member 'on' is not a boolean"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(FromJson<Record>(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(JsonReading, WholeFloatIsAcceptedForAnInteger) {
  auto r = FromJson<Record>(R"({"id":4.0})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, 4);
}

}  // namespace
