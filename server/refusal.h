#pragma once

#include <string>

namespace server {

// Why a request is turned down: its HTTP status and a sentence for the client.
struct Refusal {
  int status = 400;
  std::string error;
};

}  // namespace server
