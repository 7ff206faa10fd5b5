#pragma once

#include <functional>
#include <string_view>

namespace server {

// Where the server writes its log lines; never handed a token or a secret.
using Log = std::function<void(std::string_view line)>;

}  // namespace server
