#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// One thread that does slow work in order, off the game's loop. A job runs
// on the worker and returns what the loop should do with its outcome; that
// waits until the loop takes it.
class RequestWorker {
 public:
  using Outcome = std::function<void()>;
  using Job = std::function<Outcome()>;

  RequestWorker();
  ~RequestWorker() { stop({}); }
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  // Drops the jobs not started, calls `interrupt` to cut the running one
  // short, and waits for it to end.
  void stop(const std::function<void()>& interrupt);
  void queue(Job job);
  // Called on the worker whenever an outcome waits, so a sleeping loop wakes.
  void set_wake(std::function<void()> wake);
  // The outcomes so far, oldest first, for the caller to run.
  std::vector<Outcome> take();
  // Waits until no job is queued or running, at most `limit`; false when
  // some still were.
  bool wait_idle(std::chrono::milliseconds limit);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<Outcome> outcomes_;
  std::function<void()> wake_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
