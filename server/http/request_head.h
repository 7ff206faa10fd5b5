#pragma once

#include <boost/beast/http.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/limits.h"
#include "server/http/message.h"

namespace server::http {

using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// Why a request is refused before its route sees it, and the connection closed.
struct Fault {
  int status = 400;
  std::string why;
};

// A parser for one request: any body length until the route's cap is known.
void start_parser(Parser& parser, const Limits& limits);

// Reads a whole header block (up to and with its empty line) into `parser`
// and the request's method, target, path and query, strictly: only one
// reading of its framing is taken, so no proxy in front can read it another
// way.
std::optional<Fault> read_head(std::string_view block, const Limits& limits, Parser& parser,
                               Request& request);

// Holds the body to the route's cap: a length over it is refused before any
// of the body is read or room made for it.
std::optional<Fault> cap_body(Parser& parser, std::size_t cap);

// The fields and the body of a parsed request into `request`.
void take_message(Parser& parser, Request& request);

}  // namespace server::http
