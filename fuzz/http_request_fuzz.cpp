// Bytes as a connection reads them, a header block and what follows, into the
// strict request reader and the API's routes: no sockets, no Redis.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/http/request_head.h"
#include "server/routes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace server::http;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const Limits limits;
  const size_t end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) return 0;
  Parser parser;
  start_parser(parser, limits);
  Request request;
  if (read_head(bytes.substr(0, end + 4), limits, parser, request)) return 0;
  if (cap_body(parser, 4096)) return 0;
  parser.eager(true);
  std::string_view rest = bytes.substr(end + 4);
  boost::beast::error_code ec;
  while (!parser.is_done() && !rest.empty()) {
    const size_t used = parser.put(boost::asio::buffer(rest.data(), rest.size()), ec);
    if (ec || used == 0) return 0;
    rest.remove_prefix(used);
  }
  if (!parser.is_done()) return 0;
  take_message(parser, request);
  (void)request.param("limit");
  (void)request.header("authorization");
  (void)server::match_route(request.method, request.path);
  return 0;
}
