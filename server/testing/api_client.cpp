#include "server/testing/api_client.h"

#include <stdexcept>

#include "server/testing/genuine_logs.h"

namespace server::testing {

namespace {

ApiAnswer answer_of(const httplib::Result& result) {
  if (!result) return ApiAnswer{};
  return ApiAnswer{result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

}  // namespace

ApiClient::ApiClient(int port) : client_("127.0.0.1", port) {
  client_.set_keep_alive(true);
  // A body goes after its headers: without this, each waits on a delayed ACK.
  client_.set_tcp_nodelay(true);
  client_.set_connection_timeout(5);
  client_.set_read_timeout(10);
}

ApiAnswer ApiClient::get(const std::string& path) {
  return answer_of(client_.Get(path));
}

ApiAnswer ApiClient::post(const std::string& path, const std::string& body,
                          const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  return answer_of(client_.Post(path, headers, body, "application/json"));
}

std::pair<std::string, std::string> ApiClient::new_player(const std::string& display_name) {
  const ApiAnswer a = post("/api/v1/players", nlohmann::json{{"displayName", display_name}}.dump());
  if (a.status != 201)
    throw std::runtime_error("no player made: status " + std::to_string(a.status));
  return {a.body.at("id").get<std::string>(), a.body.at("token").get<std::string>()};
}

ApiAnswer ApiClient::submit(const std::string& board, const std::string& token, long long score) {
  return submit(board, token, score, genuine_game(score).log);
}

ApiAnswer ApiClient::submit(const std::string& board, const std::string& token, long long score,
                            const std::string& log) {
  return post("/api/v1/leaderboards/" + board + "/scores",
              nlohmann::json{{"score", score}, {"log", log}}.dump(), token);
}

}  // namespace server::testing
