#pragma once

#include <chrono>
#include <cstddef>

namespace server::http {

// What one connection may cost before it is closed.
struct Limits {
  std::size_t header_bytes = 16 * 1024;
  std::size_t header_lines = 64;
  // For a whole header block, from the moment the connection waits for it.
  std::chrono::milliseconds header_time{5000};
  // A body's deadline is the header time plus its length at this rate.
  std::size_t body_bytes_per_second = 16 * 1024;
  // For an answer to leave, plus its length at the body rate.
  std::chrono::milliseconds write_time{5000};
  int connections_per_address = 64;
  int connections = 4096;
};

}  // namespace server::http
