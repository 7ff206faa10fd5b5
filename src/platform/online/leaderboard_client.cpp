/*
 * Sends one HTTP request per call and folds whatever comes back into an ApiAnswer through
 * answer_of(). The calls differ in path, body and whether a bearer token names the player; what a
 * status means for the game is left to the caller. They share one httplib client, whose timeouts
 * and kept-open connection are set in the constructor.
 */
#include "platform/online/leaderboard_client.h"

namespace platform {

namespace {

constexpr std::size_t kReasonChars = 120;

// Server text for a log line: short, on one line.
std::string printable(const std::string& text) {
  std::string out;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, count as
  // below 0x20 and turn into a space. The limit counts bytes, not letters.
  for (const char c : text.substr(0, kReasonChars))
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  return out;
}

}  // namespace

std::string ApiAnswer::reason() const {
  if (!answered()) return error;
  // The server's words are used only when error is a text: a 409 with {"error":"late"} gives
  // "status 409: late", any other body just "status 409".
  const bool says = body.is_object() && body.contains("error") && body["error"].is_string();
  const std::string said = says ? ": " + printable(body["error"].get<std::string>()) : "";
  return "status " + std::to_string(status) + said;
}

LeaderboardClient::LeaderboardClient(const std::string& base_url, ClientTimeouts timeouts)
    : client_(base_url) {
  client_.set_connection_timeout(timeouts.connect);
  client_.set_read_timeout(timeouts.answer);
  // Sending shares the answer limit, so the connect limit covers only the making of a connection.
  client_.set_write_timeout(timeouts.answer);
  // Requests that follow one another can reuse the connection instead of making a new one each
  // time.
  client_.set_keep_alive(true);
}

ApiAnswer LeaderboardClient::answer_of(const httplib::Result& result) const {
  // Status 0 is no HTTP status, so answered() can tell a lost connection from a refusal.
  if (!result) return {0, nullptr, httplib::to_string(result.error())};
  ApiAnswer answer{result->status, nlohmann::json::parse(result->body, nullptr, false), {}};
  // A body that is not JSON becomes null, yet the status stays: callers see an answered request
  // and must check is_object() before reading fields.
  if (answer.body.is_discarded()) answer.body = nullptr;
  return answer;
}

std::string LeaderboardClient::board_path(const std::string& board) {
  // Encoding keeps the name within one path segment: "a/b" becomes "a%2Fb".
  return "/api/v1/leaderboards/" + httplib::detail::encode_query_param(board);
}

ApiAnswer LeaderboardClient::health() {
  return answer_of(client_.Get("/api/v1/health"));
}

// Needs no token, since the answer is what brings the player's id and token.
ApiAnswer LeaderboardClient::create_player(const std::string& display_name) {
  const std::string body = nlohmann::json{{"displayName", display_name}}.dump();
  return answer_of(client_.Post("/api/v1/players", body, "application/json"));
}

ApiAnswer LeaderboardClient::seeds(const std::string& token) {
  const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  return answer_of(client_.Post("/api/v1/seeds", headers, "{}", "application/json"));
}

ApiAnswer LeaderboardClient::submit(const std::string& board, const std::string& token,
                                    long long score, const std::string& log) {
  const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  // dump() throws on text that is not valid UTF-8, so the log has to be UTF-8.
  const std::string body = nlohmann::json{{"score", score}, {"log", log}}.dump();
  return answer_of(client_.Post(board_path(board) + "/scores", headers, body, "application/json"));
}

ApiAnswer LeaderboardClient::top(const std::string& board, int limit) {
  return answer_of(client_.Get(board_path(board) + "/top?limit=" + std::to_string(limit)));
}

ApiAnswer LeaderboardClient::standing(const std::string& board, const std::string& player_id) {
  return answer_of(client_.Get(board_path(board) + "/players/" +
                               httplib::detail::encode_query_param(player_id)));
}

ApiAnswer LeaderboardClient::daily(const std::string& token) {
  const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  return answer_of(client_.Get("/api/v1/daily", headers));
}

ApiAnswer LeaderboardClient::submit_daily(const std::string& date, const std::string& token,
                                          long long score, const std::string& log) {
  const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  const std::string body = nlohmann::json{{"score", score}, {"log", log}}.dump();
  return answer_of(
      client_.Post("/api/v1/daily/" + httplib::detail::encode_query_param(date) + "/scores",
                   headers, body, "application/json"));
}

ApiAnswer LeaderboardClient::daily_top(const std::string& date, int limit) {
  return answer_of(client_.Get("/api/v1/daily/" + httplib::detail::encode_query_param(date) +
                               "/top?limit=" + std::to_string(limit)));
}

ApiAnswer LeaderboardClient::daily_standing(const std::string& date, const std::string& player_id) {
  return answer_of(client_.Get("/api/v1/daily/" + httplib::detail::encode_query_param(date) +
                               "/players/" + httplib::detail::encode_query_param(player_id)));
}

ApiAnswer LeaderboardClient::backup_stage(const std::string& token, const std::string& ticket,
                                          std::size_t events) {
  const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  // Without a ticket there is nothing to compare, so the event count is left out as well.
  const std::string body =
      ticket.empty() ? "{}" : nlohmann::json{{"ticket", ticket}, {"events", events}}.dump();
  return answer_of(client_.Post("/api/v1/backup/stage", headers, body, "application/json"));
}

ApiAnswer LeaderboardClient::backup(const std::string& token) {
  const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  return answer_of(client_.Get("/api/v1/backup", headers));
}

ApiAnswer LeaderboardClient::make_transfer(const std::string& token) {
  const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  return answer_of(client_.Post("/api/v1/transfers", headers, "{}", "application/json"));
}

ApiAnswer LeaderboardClient::redeem_transfer(const std::string& code) {
  const std::string body = nlohmann::json{{"code", code}}.dump();
  return answer_of(client_.Post("/api/v1/transfers/redeem", body, "application/json"));
}

}  // namespace platform
