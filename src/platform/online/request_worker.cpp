#include "platform/online/request_worker.h"

#include <pthread.h>

#include <csignal>
#include <utility>

namespace platform {

RequestWorker::RequestWorker() : thread_([this] { run(); }) {}

void RequestWorker::stop(const std::function<void()>& interrupt) {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    wake_ = nullptr;
  }
  changed_.notify_all();
  if (interrupt) interrupt();
  thread_.join();
}

void RequestWorker::queue(Job job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void RequestWorker::set_wake(std::function<void()> wake) {
  const std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::vector<RequestWorker::Outcome> RequestWorker::take() {
  const std::lock_guard lock(mutex_);
  return std::exchange(outcomes_, {});
}

bool RequestWorker::wait_idle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return jobs_.empty() && !busy_; });
}

void RequestWorker::run() {
  // The HTTP library sends without MSG_NOSIGNAL: a server that closes a kept
  // connection under a request must fail that request, not end the game.
  // Blocked here, the signal stays pending on this thread alone.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    Outcome outcome = job();
    lock.lock();
    busy_ = false;
    if (stopping_) return;
    outcomes_.push_back(std::move(outcome));
    if (wake_) wake_();
    changed_.notify_all();
  }
}

}  // namespace platform
