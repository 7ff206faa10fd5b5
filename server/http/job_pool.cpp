/*
 * Runs jobs on threads of its own, bounding how many wait and telling each job whether it started
 * late.
 */
#include "server/http/job_pool.h"

#include <boost/asio/post.hpp>

namespace server::http {

JobPool::JobPool(int threads, std::size_t queue, std::chrono::milliseconds start_within)
    : pool_(static_cast<std::size_t>(std::max(threads, 1))),
      queue_(queue),
      start_within_(start_within) {}

JobPool::~JobPool() {
  pool_.join();
}

bool JobPool::post(std::function<void(bool late)> job) {
  // Counting before comparing keeps two callers from both taking the last place. A job that has
  // started no longer counts.
  if (waiting_.fetch_add(1) >= queue_) {
    --waiting_;
    return false;
  }
  const auto queued = std::chrono::steady_clock::now();
  boost::asio::post(pool_, [this, job = std::move(job), queued] {
    --waiting_;
    job(std::chrono::steady_clock::now() - queued > start_within_);
  });
  return true;
}

}  // namespace server::http
