#pragma once

#include <string>

namespace server {

// Why a request is turned down: its HTTP status and a sentence for the client.
struct Refusal {
  int status = 400;
  std::string error;
  // Said as Retry-After when more than zero.
  long long retry_after_seconds = 0;
};

}  // namespace server
