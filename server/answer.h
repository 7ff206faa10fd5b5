#pragma once

#include <nlohmann/json.hpp>

namespace server {

// A successful answer: its status and JSON body.
struct Answer {
  int status = 200;
  nlohmann::json body;
};

}  // namespace server
