#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// The server's and the stored files' fields as the services read them: a
// text that is there and not empty (false for anything but an object).
inline bool has_string(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() && !it->get<std::string>().empty();
}

}  // namespace platform
