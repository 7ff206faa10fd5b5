#pragma once

#include <string>

namespace server {

// Why a request is turned down: its HTTP status and a sentence for the client.
struct Refusal {
  int status = 400;
  std::string error;
  // Seconds a 429 asks the client to wait, when the route knows better than its window.
  int retry_after = 0;
};

}  // namespace server
