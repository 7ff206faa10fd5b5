#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/http/limits.h"
#include "server/http/router.h"

namespace server::http {

// Connections open, per address and in all, within the limits.
class ConnectionCounts {
 public:
  explicit ConnectionCounts(const Limits& limits) : limits_(limits) {}
  bool take(const std::string& address);
  void give_back(const std::string& address);

 private:
  const Limits& limits_;
  std::mutex mutex_;
  std::unordered_map<std::string, int> per_address_;
  int total_ = 0;
};

// Accepts connections and runs them on a few threads of events.
class Listener {
 public:
  Listener(Router& router, Limits limits, int threads);
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // The port bound (the one chosen when `port` is 0), or nothing.
  std::optional<int> bind(const std::string& address, int port);
  // Serves on this thread and the others until stop().
  void run();
  void stop();
  bool running() const { return running_; }

 private:
  void accept();

  Router& router_;
  Limits limits_;
  int threads_;
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  ConnectionCounts counts_;
  std::atomic<bool> running_{false};
};

}  // namespace server::http
