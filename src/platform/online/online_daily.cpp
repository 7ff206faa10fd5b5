/*
 * Fetches the day's seed, keeps sending a finished run until the server has settled it, and
 * gathers the boards of two days. Each request is a worker job that uses only its own copies and
 * returns a closure; that closure, run later by the owner's pump(), applies the answer to seed_,
 * waiting_ and sending_. A run goes from submit() through keep_waiting() and send() to sent(),
 * which either leaves it waiting for the next refresh() or clears it.
 */
#include "platform/online/online_daily.h"

#include <charconv>

#include "platform/day_before.h"

namespace platform {

namespace {

using nlohmann::json;

// An empty text passes here, which has_string would refuse.
bool is_text(const json& j, const char* key) {
  return j.contains(key) && j[key].is_string();
}

std::optional<DailySeed> seed_of(const json& b) {
  if (!b.is_object() || !is_text(b, "date") || !is_text(b, "seed") || !is_text(b, "ticket") ||
      !b.contains("streak") || !b["streak"].is_number_integer())
    return std::nullopt;
  const std::string& hex = b["seed"].get_ref<const std::string&>();
  DailySeed seed;
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), seed.seed, 16);
  if (hex.size() != 16 || error != std::errc() || end != hex.data() + hex.size())
    return std::nullopt;
  seed.date = b["date"].get<std::string>();
  seed.ticket = b["ticket"].get<std::string>();
  // The streak once today's run is in: as it is when played, one more when not.
  const int streak = b["streak"].get<int>();
  seed.played = b.value("played", false);
  // With a streak of 4 from the server, a day already played shows 4 and one still open shows 5.
  seed.streak = seed.played ? streak : streak + 1;
  if (b.contains("nextInSeconds") && b["nextInSeconds"].is_number_integer())
    seed.next_in_seconds = b["nextInSeconds"].get<long long>();
  return seed;
}

// nlohmann stores a parsed number without a minus sign as unsigned, so a rank of -1 is refused
// here and cannot wrap in row_of; a score may be negative.
bool is_row(const json& j) {
  return j.is_object() && is_text(j, "displayName") && j.contains("score") &&
         j["score"].is_number_integer() && j.contains("rank") && j["rank"].is_number_unsigned();
}

DailyRow row_of(const json& j, bool mine) {
  return {j["rank"].get<std::size_t>(), j["displayName"].get<std::string>(),
          j["score"].get<long long>(), mine};
}

// A day's board from its answers; a line that is not one is left out.
DailyBoard board_of(const std::string& date, const ApiAnswer& top, const ApiAnswer& mine,
                    const std::string& player_id) {
  DailyBoard board{date, {}};
  const json* entries = top.status == 200 && top.body.is_object() && top.body.contains("entries")
                            ? &top.body["entries"]
                            : nullptr;
  bool listed_mine = false;
  if (entries != nullptr && entries->is_array()) {
    for (const json& e : *entries) {
      if (!is_row(e) || !is_text(e, "id")) continue;
      const bool is_mine = e["id"].get_ref<const std::string&>() == player_id;
      board.rows.push_back(row_of(e, is_mine));
      listed_mine = listed_mine || is_mine;
    }
  }
  // With five rows listed and the player ranked 12th, their own row comes sixth, still with rank
  // 12. Without a player the answer has status 0 and nothing is added.
  if (!listed_mine && mine.status == 200 && is_row(mine.body))
    board.rows.push_back(row_of(mine.body, true));
  return board;
}

// send() reads these fields with get, which throws on a wrong type, so a stored run has to pass
// here before it may wait.
bool is_run(const json& j) {
  return j.is_object() && is_text(j, "date") && is_text(j, "log") && j.contains("score") &&
         j["score"].is_number_integer();
}

}  // namespace

OnlineDaily::OnlineDaily(Storage& storage, Log& log, RequestWorker& worker,
                         std::shared_ptr<LeaderboardClient> client)
    : storage_(storage), log_(log), worker_(worker), client_(std::move(client)) {
  const ReadResult file = storage_.read(kFileName, kMaxBytes);
  if (file.status == ReadResult::Status::Missing) return;
  json stored =
      file.status == ReadResult::Status::Ok ? json::parse(file.text, nullptr, false) : json();
  if (is_run(stored)) {
    waiting_ = std::move(stored);
    return;
  }
  // A run that cannot be read cannot be sent; the next one is kept in its place.
  log_.line(std::string("Game services: ") + kFileName + " is not a daily run; it is dropped");
}

void OnlineDaily::refresh(const std::string& token) {
  worker_.queue([this, client = client_, token] {
    ApiAnswer answer = client->daily(token);
    return [this, answer = std::move(answer)] { got_seed(answer); };
  });
  send(token);
}

void OnlineDaily::boards(const std::string& player_id,
                         std::function<void(std::vector<DailyBoard>)> done) {
  // Here done runs at once, inside the call; otherwise it runs later from the closure, so a caller
  // has to cope with both.
  if (!seed_) return done({});
  // The date is copied, so a seed lost or replaced meanwhile does not disturb the job. A request
  // that fails leaves its day with fewer or no rows, but both days are still handed over.
  worker_.queue([client = client_, today = seed_->date, player_id, done = std::move(done)] {
    std::vector<DailyBoard> boards;
    for (const std::string& date : {today, day_before(today)}) {
      const ApiAnswer top = client->daily_top(date, kBoardRows);
      const ApiAnswer mine =
          player_id.empty() ? ApiAnswer{} : client->daily_standing(date, player_id);
      boards.push_back(board_of(date, top, mine, player_id));
    }
    return [boards = std::move(boards), done] { done(boards); };
  });
}

void OnlineDaily::got_seed(const ApiAnswer& answer) {
  std::optional<DailySeed> seed = answer.status == 200 ? seed_of(answer.body) : std::nullopt;
  // A token refused is the player's service's to tell, once.
  if (!seed && answer.answered() && answer.status != 401)
    log_.line("Game services: no daily run from the server (" + answer.reason() + ")");
  // Assigned after a failed answer too, so no earlier day's seed stays on offer.
  seed_ = std::move(seed);
}

void OnlineDaily::submit(const std::string& token, const std::string& date, long long score,
                         const std::string& log) {
  // The first finished run of a day is the one the board ranks.
  if (!waiting_.is_null()) return send(token);
  waiting_ = json{{"date", date}, {"score", score}, {"log", log}};
  // Written before sending, so that a game closed before the answer comes can find the run at its
  // next start.
  keep_waiting();
  send(token);
}

void OnlineDaily::keep_waiting() {
  const std::string text = waiting_.is_null() ? std::string("null") : waiting_.dump();
  if (!storage_.write(kFileName, text))
    log_.line(std::string("Game services: cannot write ") + kFileName + " in " +
              storage_.location() + "; the daily run waits until the game closes");
}

void OnlineDaily::send(const std::string& token) {
  // refresh() and submit() both end here; sending_ keeps one run from going out twice while its
  // answer is due. With no token the run stays until a refresh() brings one.
  if (waiting_.is_null() || sending_ || token.empty()) return;
  sending_ = true;
  worker_.queue([this, client = client_, token, run = waiting_] {
    ApiAnswer answer =
        client->submit_daily(run["date"].get<std::string>(), token, run["score"].get<long long>(),
                             run["log"].get<std::string>());
    return [this, answer = std::move(answer)] { sent(answer); };
  });
}

void OnlineDaily::sent(const ApiAnswer& answer) {
  sending_ = false;
  // Unanswered, busy, over a rate or for a player to be made anew: it waits
  // for the next time online.
  if (!answer.answered() || answer.status == 401 || answer.status == 429 || answer.status >= 500)
    return;
  if (answer.status == 200 && answer.body.is_object()) {
    const bool ranked = answer.body.value("ranked", false);
    log_.line(std::string("Game services: the daily run was taken") +
              (ranked ? "" : " as practice (a run of that day was ranked before)"));
    if (seed_ && answer.body.contains("streak") && answer.body["streak"].is_number_integer()) {
      // A run of the day before, sent after midnight, leaves today's to be
      // played; its day joins the streak today's run makes.
      const bool of_today = is_text(answer.body, "date") &&
                            answer.body["date"].get_ref<const std::string&>() == seed_->date;
      const int streak = answer.body["streak"].get<int>();
      // Say the answer holds streak 3: for today's run it is shown as it is; for a run of the day
      // before, with today still open, it becomes 4.
      seed_->streak = of_today || seed_->played ? streak : streak + 1;
      seed_->played = seed_->played || of_today;
    }
  } else {
    // A refusal stays one: sending it again would not change it.
    log_.line("Game services: the server did not take the daily run (" + answer.reason() + ")");
  }
  // Cleared only now: until then submit() cannot put another run in its place, so the answer
  // belongs to the run that was sent.
  waiting_ = nullptr;
  keep_waiting();
}

}  // namespace platform
