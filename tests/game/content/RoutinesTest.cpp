// Frame-driven routines: the chunked reader, frame waits, web downloads
// with their per-class limit and time limit.
#include <gtest/gtest.h>

#include "game/content/R2_AsyncOperation.h"
#include "game/content/R2_ReadAllBytesAsync.h"
#include "game/content/R2_WWW.h"
#include "game/content/R2_WaitNFrame.h"
#include "tests/game/content/ContentFixture.h"

namespace {

using namespace content_test;
using testing_support::WriteAll;

class Routines : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    StartWorld();
    RunFrames(1);  // the scheduler runs
  }
};

TEST_F(Routines, AFiveMegabyteFileIsReadInThreeFramesAndProgressEndsAtOne) {
  const std::string content(5 * 1024 * 1024, 'x');
  WriteAll(data_ / "big.bin", content);
  std::vector<float> progress;
  bool completed = false;
  size_t size = 0;
  auto reader = R2_ReadAllBytesAsync::Create((data_ / "big.bin").string(), [&](const R2_Bytes& b) {
    completed = true;
    size = b.size();
  });
  reader->SetOnProgress([&](float p) { progress.push_back(p); });
  for (int frame = 0; frame < 3; ++frame) RunFrames(1);
  EXPECT_EQ(progress, (std::vector<float>{0.4f, 0.8f, 1.0f}));
  EXPECT_FALSE(completed) << "the end is seen on the next frame";
  RunFrames(1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(size, content.size());
}

TEST_F(Routines, AMissingFileOrAnEmptyPathNeverCompletes) {
  std::string error;
  bool completed = false;
  auto missing = R2_ReadAllBytesAsync::Create((data_ / "none").string(),
                                              [&](const R2_Bytes&) { completed = true; },
                                              [&](const std::string& e) { error = e; });
  EXPECT_EQ(error, "File not exist: " + (data_ / "none").string());
  EXPECT_TRUE(missing->_ended);
  auto empty = R2_ReadAllBytesAsync::Create("", [&](const R2_Bytes&) { completed = true; });
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Path should not be null or empty!"));
  EXPECT_FALSE(empty->_started);
  EXPECT_FALSE(completed);
  EXPECT_EQ(R2_ReadAllBytesAsync::Loader_N(), 0) << "no slot was taken";
}

TEST_F(Routines, AFrameWaitOfZeroFramesEndsAfterOne) {
  struct Case {
    int asked;
    int frames;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    int done = 0;
    R2_WaitNFrame::Create(c.asked, [&] { ++done; });
    RunFrames(c.frames - 1);
    EXPECT_EQ(done, 0) << c.asked;
    RunFrames(1);
    EXPECT_EQ(done, 1) << c.asked;
  }
}

TEST_F(Routines, ASixthDownloadOfOneTypeWaitsForOneOfTheFirstFive) {
  WriteAll(serverDir_ / "slow.txt", "slow");
  WriteAll(serverDir_ / "quick.txt", "quick");
  server_.Hold("/slow.txt");
  std::vector<std::shared_ptr<R2_WWW<std::string>>> first;
  for (int i = 0; i < 5; ++i)
    first.push_back(R2_WWW<std::string>::Create(server_.url() + "slow.txt", true));
  auto sixth = R2_WWW<std::string>::Create(server_.url() + "quick.txt", true);
  auto otherType = R2_WWW<R2_Bytes>::Create(server_.url() + "quick.txt", true);
  EXPECT_TRUE(sixth->_willStart);
  EXPECT_FALSE(sixth->_started);
  EXPECT_TRUE(otherType->_started) << "the limit is per routine class";
  RunFrames(10);
  EXPECT_FALSE(sixth->_started);
  server_.Release();
  ASSERT_TRUE(RunUntil([&] { return sixth->isDone(); }));
  EXPECT_EQ(sixth->error, "");
  EXPECT_TRUE(RunUntil([&] { return R2_WWW<std::string>::Loader_N() == 0; }));
}

TEST_F(Routines, ADownloadPastItsTimeLimitFails) {
  WriteAll(serverDir_ / "slow.txt", "slow");
  server_.Hold("/slow.txt");
  auto www = R2_WWW<R2_Bytes>::Create(server_.url() + "slow.txt", false);
  www->timeout = 3;
  std::string error;
  www->SetOnError([&](const std::string& e) { error = e; });
  www->StartRoutine();
  RunFrames(170);  // about 2.8 s
  EXPECT_FALSE(www->isDone());
  ASSERT_TRUE(RunUntil([&] { return www->isDone(); }, 60));
  EXPECT_EQ(error, "Timeout loading \n" + server_.url() + "slow.txt");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Error loading dataT : Timeout loading"));
  server_.Release();
}

TEST_F(Routines, StartingOrEndingTwiceIsWarnedAndChangesNothing) {
  auto wait = R2_WaitNFrame::Create(5, nullptr);
  wait->StartRoutine();
  EXPECT_TRUE(log_.Contains("Something wrong! Routine has already started!"));
  wait->EndRoutine();
  wait->EndRoutine();
  EXPECT_TRUE(log_.Contains("Something wrong! Routine has been ended!"));
  auto fresh = std::make_shared<R2_WaitNFrame>();
  fresh->EndRoutine();
  EXPECT_TRUE(log_.Contains("Something wrong! Routine not yet started!"));
  EXPECT_TRUE(Resources2::routines().empty());
}

struct Operation {
  bool done = false;
  float fraction = 0;
  bool isDone() const { return done; }
  float progress() const { return fraction; }
};

TEST_F(Routines, AnEngineOperationIsWaitedForWithItsProgress) {
  auto op = std::make_shared<Operation>();
  std::vector<float> seen;
  int completed = 0;
  auto r = R2_AsyncOperation<std::shared_ptr<Operation>>::Create(
      op, [&](std::shared_ptr<Operation>) { ++completed; });
  r->onProgress = [&](float p) { seen.push_back(p); };
  op->fraction = 0.5f;
  RunFrames(2);
  op->done = true;
  RunFrames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.5f}));
  R2_AsyncOperation<std::shared_ptr<Operation>>::Create(nullptr, nullptr);
  EXPECT_TRUE(log_.Contains("R2R_AsyncOperation : AsyncOperation should not be null!"));
}

}  // namespace
