/*
 * Turns a raw header block into a Request and refuses blocks that could be read in more than one
 * way. The calls come in order on one parser: start_parser, read_head on the complete block,
 * cap_body once the path has given the caller its cap, and take_message when the body is in. A
 * returned Fault holds the status and text of the refusal; an empty result means the step
 * succeeded.
 */
#include "server/http/request_head.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace server::http {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;

namespace {

// Bare line feeds and folded lines, which readers disagree on.
std::optional<Fault> line_fault(std::string_view block, std::size_t max_lines) {
  // Counts line ends, so a limit of 64 fields allows 66: the request line, the fields and the
  // empty line.
  std::size_t lines = 0;
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (block[i] != '\n') continue;
    if (i == 0 || block[i - 1] != '\r') return Fault{400, "a header line ends in a bare line feed"};
    ++lines;
    const bool last = i + 1 == block.size();
    if (!last && (block[i + 1] == ' ' || block[i + 1] == '\t'))
      return Fault{400, "a header line is folded onto the next"};
  }
  // The request line and the closing empty line are not fields.
  if (lines > max_lines + 2) return Fault{431, "the request has too many header lines"};
  return std::nullopt;
}

bool iequals(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a holds.
  // The casts are there because tolower is undefined for most negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view view(beast::string_view text) {
  return {text.data(), text.size()};
}

// The length and coding fields as only one reading allows.
std::optional<Fault> length_fault(const bhttp::request<bhttp::string_body>& message) {
  const auto lengths = message.count(bhttp::field::content_length);
  const auto codings = message.count(bhttp::field::transfer_encoding);
  if (lengths > 1) return Fault{400, "the request has more than one Content-Length"};
  // A list such as "5, 5" arrives as one field, so the count above does not catch it.
  if (lengths == 1 && view(message[bhttp::field::content_length]).find(',') != std::string::npos)
    return Fault{400, "the request's Content-Length is a list"};
  if (codings > 1) return Fault{400, "the request has more than one Transfer-Encoding"};
  if (codings == 1 && lengths == 1)
    return Fault{400, "the request has both a length and a transfer coding"};
  if (codings == 1 && !iequals(view(message[bhttp::field::transfer_encoding]), "chunked"))
    return Fault{400, "the only transfer coding taken is chunked"};
  return std::nullopt;
}

}  // namespace

void start_parser(Parser& parser, const Limits& limits) {
  // Stops the parser after the header, so the body's cap can be set before any of the body is
  // parsed.
  parser.eager(false);
  parser.header_limit(static_cast<std::uint32_t>(limits.header_bytes));
  // Beast's "no limit" compares wrong in this version: the largest number instead.
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
}

std::optional<Fault> read_head(std::string_view block, const Limits& limits, Parser& parser,
                               Request& request) {
  if (block.size() > limits.header_bytes)
    return Fault{431, "the request's header block is too large"};
  // Works on the raw bytes, as the parsed message no longer shows how its lines ended.
  if (auto fault = line_fault(block, limits.header_lines)) return fault;
  beast::error_code ec;
  parser.put(boost::asio::buffer(block.data(), block.size()), ec);
  if (ec || !parser.is_header_done())
    return Fault{400, "the request is malformed: " + (ec ? ec.message() : "no end of header")};
  const auto& message = parser.get();
  if (auto fault = length_fault(message)) return fault;
  request.method = std::string(message.method_string());
  const std::string_view target = view(message.target());
  request.target = std::string(target);
  const std::size_t question = target.find('?');
  // Split at '?' before decoding, so an encoded one stays in the path: /a%3Fb?x=1 gives the path
  // /a?b and the query x=1.
  std::optional<std::string> path = percent_decode(target.substr(0, question), false);
  // The leading slash also rules out targets such as * or a full URL.
  if (!path || path->empty() || path->front() != '/')
    return Fault{400, "the request's path is malformed"};
  request.path = std::move(*path);
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  return std::nullopt;
}

std::optional<Fault> cap_body(Parser& parser, std::size_t cap) {
  const auto length = parser.content_length();
  // A declared length over the cap is refused before the body is read. A chunked body declares
  // none, so the parser's limit stops it during the read and on_body answers 413.
  if (length && *length > cap) return Fault{413, "the request body is too large"};
  parser.body_limit(cap);
  return std::nullopt;
}

void take_message(Parser& parser, Request& request) {
  auto& message = parser.get();
  for (const auto& field : message) {
    std::string name(field.name_string());
    // Request::header compares names exactly, so they are stored in lower case.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    request.headers.emplace_back(std::move(name), std::string(field.value()));
  }
  request.body = std::move(message.body());
}

}  // namespace server::http
