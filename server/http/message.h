#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::http {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A whole request as the connection read it; field names in lower case.
struct Request {
  std::string method;
  std::string target;  // as sent
  std::string path;    // percent-decoded, without the query
  std::string query;   // as sent, after '?'
  Fields headers;
  std::string body;
  std::string remote_address;

  std::optional<std::string_view> header(std::string_view lower_name) const;
  // A query parameter's decoded value; nothing when absent or badly encoded.
  std::optional<std::string> param(std::string_view name) const;
};

// An answer; the body may be shared with a cache of files.
struct Response {
  int status = 200;
  Fields headers;
  std::string content_type;
  std::shared_ptr<const std::string> body;
  // What a GET would send, for a HEAD's Content-Length when there is no body.
  std::size_t head_length = 0;

  void set_header(std::string name, std::string value);
  void set_body(std::string text, std::string type);
};

// %XX sequences decoded; nothing for a broken one or a decoded NUL.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space);

}  // namespace server::http
