#pragma once

#include <string>

namespace server::testing {

// A TCP port on 127.0.0.1 that was free a moment ago.
int free_port();

// Sends `request` as it is to 127.0.0.1:`port` and returns everything the
// server answers until it closes (at most a few seconds).
std::string raw_http(int port, const std::string& request);

}  // namespace server::testing
