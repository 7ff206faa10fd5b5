#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>

#include "server/http/limits.h"
#include "server/http/request_head.h"
#include "server/http/router.h"

namespace server::http {

// Gives back a connection's place in the counts when it closes.
class Slot {
 public:
  virtual ~Slot() = default;
};

// One client connection: requests read one at a time within their deadlines
// and answered in order, kept alive while the client asks.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(boost::asio::ip::tcp::socket socket, std::string remote_address, Router& router,
             const Limits& limits, std::unique_ptr<Slot> slot);
  void start();

 private:
  void read_header();
  // Reads until the buffer holds a whole header block; `searched` bytes of it
  // were looked through before.
  void find_header_end(std::size_t searched);
  void on_header(std::size_t header_size);
  void on_body(boost::beast::error_code ec);
  void hand_over();
  void answer(Response response);
  void on_written(boost::beast::error_code ec, bool keep_alive);
  // Reads and drops what a refused client still sends, until it closes or the time is up.
  void linger(boost::beast::error_code ec);
  // Answers the refusal, then closes.
  void refuse(int status, std::string_view why);
  void close();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::string remote_address_;
  Router& router_;
  const Limits& limits_;
  std::unique_ptr<Slot> slot_;
  std::optional<Parser> parser_;
  Request request_;
  bool keep_alive_ = false;
  // What is being written, kept until it has left.
  std::shared_ptr<void> out_;
  std::shared_ptr<const std::string> out_body_;
};

}  // namespace server::http
