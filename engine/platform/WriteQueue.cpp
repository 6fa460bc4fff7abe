#include "engine/platform/WriteQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/platform/Host.h"
#include "engine/platform/Platform.h"

namespace fs = std::filesystem;

namespace engine::platform {
namespace {

struct Job {
  fs::path path;
  bool remove = false;
  std::string bytes;
  std::function<void(bool)> done;
};

void Run(Job& job) {
  if (job.remove) {
    std::error_code ec;
    fs::remove(job.path, ec);
    return;
  }
  const bool ok = WriteFileAtomic(job.path, job.bytes);
  if (job.done) job.done(ok);
}

class Queue {
 public:
  ~Queue() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    // What was asked for before the process ends still lands.
    if (worker_.joinable()) worker_.join();
  }

  void Add(Job job) {
    if (!HostHasThreads()) return Run(job);
    {
      std::lock_guard lock(mutex_);
      if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
      // Only the newest of consecutive writes to one file matters; a
      // removal between them keeps its place.
      if (!job.remove && !jobs_.empty() && !jobs_.back().remove && jobs_.back().path == job.path)
        jobs_.back() = std::move(job);
      else
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, with nothing left
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      Run(job);
      lock.lock();
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void WriteFileLater(const fs::path& path, std::string bytes, std::function<void(bool)> done) {
  TheQueue().Add(Job{path, false, std::move(bytes), std::move(done)});
}

void RemoveFileLater(const fs::path& path) { TheQueue().Add(Job{path, true, {}, {}}); }

void WaitForWrites() { TheQueue().Wait(); }

}  // namespace engine::platform
