/*
 * Drives the HTTP API for tests over a kept connection to 127.0.0.1. Requests end as an ApiAnswer,
 * so a refusal or a lost connection is a value a test can inspect. Submitting a bare score takes
 * seeds from the token's pool, refilled from the server when empty, until a genuine game reaches
 * the score, then posts that game's log. Helpers that cannot go on without success throw instead.
 */
#include "server/testing/api_client.h"

#include <charconv>
#include <csignal>
#include <stdexcept>

namespace server::testing {

namespace {

// Seeds the bot's games are tried on before a score counts as out of reach.
constexpr int kSeedsTried = 8;

ApiAnswer answer_of(const httplib::Result& result) {
  if (!result) return ApiAnswer{};
  // With exceptions off, a body that is not JSON becomes a discarded value instead of throwing, so
  // the test can still read the status.
  return ApiAnswer{result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

}  // namespace

ApiClient::ApiClient(int port) : client_("127.0.0.1", port) {
  client_.set_keep_alive(true);
  // A body goes after its headers: without this, each waits on a delayed ACK.
  client_.set_tcp_nodelay(true);
  // Both timeouts are in seconds; they make a hanging server a failed request instead of a stuck
  // test.
  client_.set_connection_timeout(5);
  client_.set_read_timeout(10);
  // The library sends without MSG_NOSIGNAL: a test whose server closes a
  // kept connection must see a failed request, not die of SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
}

ApiAnswer ApiClient::get(const std::string& path, const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  return answer_of(client_.Get(path, headers));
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

ApiAnswer ApiClient::seeds(const std::string& token) {
  return post("/api/v1/seeds", "", token);
}

std::variant<IssuedSeed, ApiAnswer> ApiClient::next_seed(const std::string& token) {
  // A token seen for the first time gets an empty pool here, which leads straight to a request.
  std::deque<IssuedSeed>& pool = seeds_[token];
  if (pool.empty()) {
    ApiAnswer answer = seeds(token);
    // The shape is checked as well as the status, so a 200 without seeds is also handed back as
    // the answer and front() below never meets an empty pool.
    if (answer.status != 200 || !answer.body.is_object() || !answer.body.contains("seeds") ||
        !answer.body["seeds"].is_array() || answer.body["seeds"].empty())
      return answer;
    for (const nlohmann::json& issued : answer.body["seeds"]) {
      const std::string hex = issued.at("seed").get<std::string>();
      IssuedSeed seed{0, issued.at("ticket").get<std::string>()};
      // from_chars stops at the first character that is no hex digit without reporting an error:
      // "12g4" would give 0x12. Comparing `end` with the end of the text catches that.
      const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), seed.seed, 16);
      if (error != std::errc() || end != hex.data() + hex.size())
        throw std::runtime_error("the server issued a seed that is no seed: " + hex);
      pool.push_back(std::move(seed));
    }
  }
  // The seed leaves the pool before it is played, so no later call gets it again.
  IssuedSeed seed = std::move(pool.front());
  pool.pop_front();
  return seed;
}

std::variant<GenuineGame, ApiAnswer> ApiClient::play(const std::string& token, long long score) {
  // Each try uses up a seed, even when its game falls short of the score.
  for (int tried = 0; tried < kSeedsTried; ++tried) {
    auto seed = next_seed(token);
    if (auto* refused = std::get_if<ApiAnswer>(&seed)) return std::move(*refused);
    if (auto game = testing::genuine_game(std::get<IssuedSeed>(seed), score))
      return std::move(*game);
  }
  throw std::invalid_argument("no genuine game reaches " + std::to_string(score));
}

GenuineGame ApiClient::genuine_game(const std::string& token, long long score) {
  auto game = play(token, score);
  if (auto* refused = std::get_if<ApiAnswer>(&game))
    throw std::runtime_error("no seed issued: status " + std::to_string(refused->status));
  return std::move(std::get<GenuineGame>(game));
}

ApiAnswer ApiClient::submit(const std::string& board, const std::string& token, long long score) {
  auto game = play(token, score);
  // A refused seeds request becomes the answer of the submission, which then is never posted.
  if (auto* refused = std::get_if<ApiAnswer>(&game)) return std::move(*refused);
  return submit(board, token, score, std::get<GenuineGame>(game).log);
}

// Nothing checks that the log fits the score, so tests can also send pairs the server must refuse.
ApiAnswer ApiClient::submit(const std::string& board, const std::string& token, long long score,
                            const std::string& log) {
  return post("/api/v1/leaderboards/" + board + "/scores",
              nlohmann::json{{"score", score}, {"log", log}}.dump(), token);
}

}  // namespace server::testing
