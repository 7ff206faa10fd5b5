#pragma once

#include <atomic>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <cstddef>
#include <functional>

namespace server::http {

// Work apart from the connections' threads, so a slow kind of request cannot
// hold up the others: at most `queue` jobs wait, and one that waited longer
// than `start_within` is told it is late instead of run.
class JobPool {
 public:
  JobPool(int threads, std::size_t queue, std::chrono::milliseconds start_within);
  ~JobPool();
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  // False when the queue is full; the job is then not taken.
  bool post(std::function<void(bool late)> job);

 private:
  boost::asio::thread_pool pool_;
  std::size_t queue_;
  std::chrono::milliseconds start_within_;
  std::atomic<std::size_t> waiting_{0};
};

}  // namespace server::http
