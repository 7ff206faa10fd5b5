#pragma once

#include <httplib.h>

#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "server/seeds.h"
#include "server/testing/genuine_logs.h"

namespace server::testing {

struct ApiAnswer {
  int status = 0;  // 0: no answer at all
  nlohmann::json body;
};

// A client of the API on 127.0.0.1:`port`, keeping its connection open and,
// for each token, the seeds the server issued to it and not yet played.
class ApiClient {
 public:
  explicit ApiClient(int port);

  // A GET, with a bearer token when one is given.
  ApiAnswer get(const std::string& path, const std::string& token = "");
  // A POST of `body` as it is, with a bearer token when one is given.
  ApiAnswer post(const std::string& path, const std::string& body, const std::string& token = "");
  // The id and token of a new player.
  std::pair<std::string, std::string> new_player(const std::string& display_name);
  // The seeds request as it is.
  ApiAnswer seeds(const std::string& token);
  // The token's next issued seed, asked for when none is left; the server's
  // answer instead when it issues none.
  std::variant<IssuedSeed, ApiAnswer> next_seed(const std::string& token);
  // A genuine game on the token's next issued seeds: the first of a few that
  // reaches `score`. Throws when the server issues no seed or none reaches it.
  GenuineGame genuine_game(const std::string& token, long long score);
  // A score with the log of a genuine game that reaches it, on a new seed.
  ApiAnswer submit(const std::string& board, const std::string& token, long long score);
  // A score with the log given.
  ApiAnswer submit(const std::string& board, const std::string& token, long long score,
                   const std::string& log);

 private:
  std::variant<GenuineGame, ApiAnswer> play(const std::string& token, long long score);

  httplib::Client client_;
  std::map<std::string, std::deque<IssuedSeed>> seeds_;
};

}  // namespace server::testing
