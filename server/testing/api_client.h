#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace server::testing {

struct ApiAnswer {
  int status = 0;  // 0: no answer at all
  nlohmann::json body;
};

// A client of the API on 127.0.0.1:`port`, keeping its connection open.
class ApiClient {
 public:
  explicit ApiClient(int port);

  ApiAnswer get(const std::string& path);
  // A POST of `body` as it is, with a bearer token when one is given.
  ApiAnswer post(const std::string& path, const std::string& body, const std::string& token = "");
  // The id and token of a new player.
  std::pair<std::string, std::string> new_player(const std::string& display_name);
  // A score with the log of a genuine game that reaches it (genuine_logs.h).
  ApiAnswer submit(const std::string& board, const std::string& token, long long score);
  // A score with the log given.
  ApiAnswer submit(const std::string& board, const std::string& token, long long score,
                   const std::string& log);

 private:
  httplib::Client client_;
};

}  // namespace server::testing
