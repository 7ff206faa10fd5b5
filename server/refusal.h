#pragma once

#include <string>

namespace server {

// Why a request is turned down: its HTTP status and a sentence for the client.
struct Refusal {
  int status = 400;
  std::string error;
  // Said as Retry-After when more than zero.
  long long retry_after_seconds = 0;
  // A word a client acts on, said as "reason" when not empty.
  std::string reason{};
};

// The reason of a refusal of a game that the server holds further along.
inline constexpr const char* kBehind = "behind";

}  // namespace server
