#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/http/message.h"

namespace server {

// The address a request comes from. From a trusted proxy, the address its
// X-Forwarded-For names last, past any further trusted proxies in the chain;
// from anyone else, or with a header that names no address, the TCP peer.
// A client may write its own X-Forwarded-For, so only the entries a trusted
// proxy appended are taken.
std::string client_address(const http::Request& request,
                           const std::vector<std::string>& trusted_proxies);

// The address in one canonical form (so "::ffff:127.0.0.1" is "127.0.0.1"),
// or nothing when it is not an address.
std::optional<std::string> canonical_address(std::string_view text);

}  // namespace server
