/*
 * Carries one client connection through a loop of asynchronous steps: read a header block, check
 * it, read the body, hand the request to the router, write the answer, then start over or close.
 * Each pending step holds a shared_ptr to the connection, which keeps it and its slot alive. The
 * steps share buffer_, parser_ and request_ and run on the stream's executor. A fault in what the
 * client sent goes through refuse(), which answers and then ends the connection; a lost connection
 * or a timeout goes straight to close().
 */
#include "server/http/connection.h"

#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

namespace server::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
// How long a refused client may go on sending before the close, so that the
// refusal is not lost to a reset.
constexpr std::chrono::milliseconds kLinger{1000};

// 16384 bytes at 16384 a second give 1000 ms. A rate of 0 counts as 1, to avoid dividing by zero.
std::chrono::milliseconds at_rate(std::size_t bytes, std::size_t bytes_per_second) {
  return std::chrono::milliseconds(bytes * 1000 / std::max<std::size_t>(bytes_per_second, 1));
}

}  // namespace

// The router and the limits are held by reference and must outlive the connection. header_bytes
// becomes buffer_'s maximum size, which find_header_end relies on.
Connection::Connection(asio::ip::tcp::socket socket, std::string remote_address, Router& router,
                       const Limits& limits, std::unique_ptr<Slot> slot)
    : stream_(std::move(socket)),
      buffer_(limits.header_bytes),
      remote_address_(std::move(remote_address)),
      router_(router),
      limits_(limits),
      slot_(std::move(slot)) {}

// Kept apart from the constructor because shared_from_this() needs a shared_ptr to own the object
// already.
void Connection::start() {
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
}

void Connection::read_header() {
  // A parser serves one message, so each request gets a fresh one. buffer_ is kept, as it may
  // already hold the start of the next request.
  parser_.emplace();
  start_parser(*parser_, limits_);
  request_ = Request{};
  request_.remote_address = remote_address_;
  stream_.expires_after(limits_.header_time);
  find_header_end(0);
}

void Connection::find_header_end(std::size_t searched) {
  const std::string_view held(static_cast<const char*>(buffer_.data().data()), buffer_.size());
  // Steps back three bytes, as the ending may straddle two reads: after 10 searched bytes the
  // search resumes at 7.
  const std::size_t from = searched < kHeaderEnd.size() ? 0 : searched - kHeaderEnd.size() + 1;
  if (const std::size_t end = held.find(kHeaderEnd, from); end != std::string_view::npos)
    return on_header(end + kHeaderEnd.size());
  if (buffer_.size() >= buffer_.max_size())
    return refuse(431, "the request's header block is too large");
  // prepare() throws when asked for more than the buffer may hold: with 16000 of 16384 bytes held,
  // room is 384.
  const std::size_t room = std::min<std::size_t>(4096, buffer_.max_size() - buffer_.size());
  stream_.async_read_some(
      buffer_.prepare(room),
      [self = shared_from_this(), searched = held.size()](beast::error_code ec, std::size_t got) {
        if (ec) return self->close();
        self->buffer_.commit(got);
        self->find_header_end(searched);
      });
}

void Connection::on_header(std::size_t header_size) {
  const std::string_view block(static_cast<const char*>(buffer_.data().data()), header_size);
  const std::optional<Fault> fault = read_head(block, limits_, *parser_, request_);
  // Must follow read_head, since block points into buffer_. What remains in the buffer comes after
  // the header.
  buffer_.consume(header_size);
  if (fault) return refuse(fault->status, fault->why);
  const std::size_t cap = router_.body_cap(request_.method, request_.path);
  if (auto over = cap_body(*parser_, cap)) return refuse(over->status, over->why);
  if (parser_->is_done()) return hand_over();
  const auto length = parser_->content_length();
  // A chunked body gives no length up front, so its deadline allows for the largest body the cap
  // lets through.
  const std::size_t expected = length ? static_cast<std::size_t>(*length) : cap;
  stream_.expires_after(limits_.header_time + at_rate(expected, limits_.body_bytes_per_second));
  bhttp::async_read(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_body(error); });
}

void Connection::on_body(beast::error_code ec) {
  if (ec == bhttp::error::body_limit) return refuse(413, "the request body is too large");
  if (ec == beast::error::timeout || ec == asio::error::eof ||
      ec == asio::error::connection_reset || ec == bhttp::error::partial_message)
    return close();
  if (ec) return refuse(400, "the request body is malformed: " + ec.message());
  hand_over();
}

void Connection::hand_over() {
  keep_alive_ = parser_->get().keep_alive();
  // The router gets a copy; request_ keeps the method and path that answer() still needs.
  Request request = request_;
  take_message(*parser_, request);
  stream_.expires_never();
  router_.serve(std::move(request), [self = shared_from_this()](Response response) {
    // The reply may come from a pool thread, so answer() is posted back to the executor that the
    // other steps run on.
    asio::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
      self->answer(std::move(response));
    });
  });
}

void Connection::answer(Response response) {
  router_.served(request_, response);
  using Message = bhttp::response<bhttp::span_body<const char>>;
  auto message = std::make_shared<Message>(static_cast<bhttp::status>(response.status), 11);
  message->set(bhttp::field::server, "blockrise-server");
  if (!response.content_type.empty())
    message->set(bhttp::field::content_type, response.content_type);
  for (const auto& [name, value] : response.headers) message->insert(name, value);
  const std::size_t size = response.body ? response.body->size() : response.head_length;
  if (response.status == 304 || response.status == 204) {
    // Neither carries a body nor a length of one.
  } else if (request_.method == "HEAD" || !response.body) {
    message->content_length(size);
  } else {
    message->body() = beast::span<const char>(response.body->data(), size);
    message->prepare_payload();
  }
  message->keep_alive(keep_alive_);
  // The pending write uses the message, whose span points into the body's string, so both must
  // live until on_written.
  out_ = message;
  out_body_ = response.body;
  stream_.expires_after(limits_.write_time + at_rate(size, limits_.body_bytes_per_second));
  bhttp::async_write(stream_, *message,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       self->on_written(ec, self->keep_alive_);
                     });
}

void Connection::on_written(beast::error_code ec, bool keep_alive) {
  out_.reset();
  out_body_.reset();
  if (ec) return close();
  if (keep_alive) return read_header();
  // Half-close, then read what the client still sends until it closes too.
  beast::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  // Set once for the whole linger, so a client that keeps sending cannot stretch it.
  stream_.expires_after(kLinger);
  linger({});
}

void Connection::linger(beast::error_code ec) {
  if (ec) return close();
  buffer_.clear();
  stream_.async_read_some(
      buffer_.prepare(4096),
      [self = shared_from_this()](beast::error_code error, std::size_t) { self->linger(error); });
}

void Connection::refuse(int status, std::string_view why) {
  keep_alive_ = false;
  answer(router_.refusal(status, why));
}

void Connection::close() {
  beast::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  stream_.close();
}

}  // namespace server::http
