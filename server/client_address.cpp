/*
 * Finds the address to hold a request to when proxies stand in front. The forwarded entries are
 * gathered into one list and walked from the last, which the nearest proxy added, towards the
 * first, until one is not a trusted proxy.
 */
#include "server/client_address.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>

namespace server {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> canonical_address(std::string_view text) {
  boost::system::error_code error;
  boost::asio::ip::address address = boost::asio::ip::make_address(std::string(text), error);
  if (error) return std::nullopt;
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
  return address.to_string();
}

std::string client_address(const http::Request& request,
                           const std::vector<std::string>& trusted_proxies) {
  // Compares text, so trusted_proxies must hold addresses in the form canonical_address gives.
  const auto trusted = [&](const std::string& address) {
    return std::find(trusted_proxies.begin(), trusted_proxies.end(), address) !=
           trusted_proxies.end();
  };
  const std::optional<std::string> peer = canonical_address(request.remote_address);
  if (!peer || !trusted(*peer)) return request.remote_address;
  // Every X-Forwarded-For field, in order, is one list.
  std::vector<std::string_view> hops;
  for (const auto& [name, value] : request.headers) {
    if (name != "x-forwarded-for") continue;
    std::string_view rest = value;
    for (;;) {
      const size_t comma = rest.find(',');
      // The hops are views into the request's headers, not copies. An empty entry is kept, and
      // ends the walk below.
      hops.push_back(trimmed(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    const std::optional<std::string> address = canonical_address(*hop);
    // Stops instead of skipping: whatever stands further left was not vouched for by a trusted
    // proxy.
    if (!address) break;
    if (!trusted(*address)) return *address;
  }
  return request.remote_address;
}

}  // namespace server
