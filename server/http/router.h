#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "server/http/message.h"

namespace server::http {

// Takes the answer from any thread, once.
using Reply = std::function<void(Response)>;

// What the connections hand their requests to.
class Router {
 public:
  virtual ~Router() = default;
  // The largest body a route takes; a longer one is refused before it is read.
  virtual std::size_t body_cap(std::string_view method, std::string_view path) const = 0;
  virtual void serve(Request request, Reply reply) = 0;
  // The answer to a request the connection refuses itself.
  virtual Response refusal(int status, std::string_view why) const = 0;
  // Every answered request once, the refused ones too.
  virtual void served(const Request& request, const Response& response) = 0;
};

}  // namespace server::http
