#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace server::testing {

// A TCP port on 127.0.0.1 that was free a moment ago.
int free_port();

// Sends `request` as it is to 127.0.0.1:`port` and returns everything the
// server answers until it closes (at most a few seconds).
std::string raw_http(int port, const std::string& request);

// One connection as a client of raw bytes: for framings no HTTP library sends,
// pipelines and slow senders. `from` is the loopback address it comes from.
class RawClient {
 public:
  explicit RawClient(int port, const std::string& from = "127.0.0.1");
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  ~RawClient();

  // False once the server no longer takes bytes.
  bool send(std::string_view bytes);
  // The next whole answer; what came of it when the server closed first or
  // nothing more came within `wait`.
  std::string answer(std::chrono::milliseconds wait = std::chrono::seconds(5));
  // Whether the server closed the connection within `wait`, dropping what it sends.
  bool closed_within(std::chrono::milliseconds wait);
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string pending_;
};

}  // namespace server::testing
