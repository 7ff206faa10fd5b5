/*
 * Ties the online parts together: it keeps the player's identity in a file, tracks whether the
 * server can be reached, and passes seeds, scores, the daily run and leaderboards between the game
 * and the client. Requests run as worker jobs on copies of what they need; the closures they
 * return wait until pump() runs them, and it is there that answers change members. Unanswered
 * requests made here end in lost(), which marks the server away until a health check succeeds; a
 * token refused for seeds or scores ends in forget_player(). Listeners hear of sign-ins and scores
 * through report().
 */
#include "platform/online/online_game_services.h"

#include <random>
#include <utility>

#include "platform/online/json_fields.h"
#include "platform/online/log_stage.h"

namespace platform {

namespace {

using nlohmann::json;

// Refusing negatives keeps a rank of -1 from turning into a huge std::size_t in listed().
bool has_count(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number_integer() && it->get<long long>() >= 0;
}

// A name for a new anonymous player; the system's user name stays private.
std::string new_display_name() {
  std::random_device random;
  // Gives 1000 to 9999: a draw of 12345 leaves 3345 and makes "Player 4345". Names can repeat; the
  // server's id tells players apart.
  return "Player " + std::to_string(1000 + random() % 9000);
}

}  // namespace

OnlineGameServices::OnlineGameServices(Storage& storage, Log& log, OnlineSettings settings)
    : storage_(storage),
      log_(log),
      settings_(std::move(settings)),
      client_(std::make_shared<LeaderboardClient>(settings_.url, settings_.timeouts)),
      worker_(std::make_unique<RequestWorker>()),
      daily_(std::make_unique<OnlineDaily>(storage_, log_, *worker_, client_)) {
  // load() goes first because the pool is kept only for the stored player's id, and top_up_seeds()
  // needs both the player and the pool.
  load();
  seeds_ = std::make_unique<IssuedSeedPool>(storage_, log_, settings_.url,
                                            player_ ? player_->id : std::string());
  check_health();
  top_up_seeds();
}

OnlineGameServices::~OnlineGameServices() {
  // Jobs and their closures hold this, so the worker has to stop before the members go. The
  // callback cuts a request in flight short, which could otherwise last until its timeouts.
  worker_->stop([this] { client_->stop(); });
}

void OnlineGameServices::attach(LeaderboardView* view, Post post) {
  // The view is not owned: listed() uses the pointer in a later pump(), so it must stay valid
  // until another or null is attached.
  view_ = view;
  post_ = std::move(post);
}

void OnlineGameServices::load() {
  const ReadResult file = storage_.read(kFileName, kMaxBytes);
  if (file.status == ReadResult::Status::Missing) return;
  const json all =
      file.status == ReadResult::Status::Ok ? json::parse(file.text, nullptr, false) : json();
  const bool shaped = all.is_object() && all.contains("players") && all["players"].is_object();
  if (!shaped) {
    const bool aside = storage_.set_aside(kFileName, kSetAsideName);
    log_.line(std::string("Game services: ") + kFileName + " is damaged; " +
              (aside ? std::string("set aside as ") + kSetAsideName : "it could not be set aside") +
              ", the next sign-in makes a new player");
    return;
  }
  // Kept whole, with other servers' players, because save() writes the file anew from it.
  players_ = all["players"];
  const auto mine = players_.find(settings_.url);
  if (mine == players_.end()) return;
  if (!mine->is_object() || !has_string(*mine, "id") || !has_string(*mine, "displayName") ||
      !has_string(*mine, "token")) {
    log_.line("Game services: the stored player of " + settings_.url +
              " is incomplete; the next sign-in makes a new one");
    return;
  }
  player_ = Player{(*mine)["id"].get<std::string>(), (*mine)["displayName"].get<std::string>(),
                   (*mine)["token"].get<std::string>()};
}

bool OnlineGameServices::save() {
  if (player_) {
    players_[settings_.url] = {
        {"id", player_->id}, {"displayName", player_->display_name}, {"token", player_->token}};
  } else {
    players_.erase(settings_.url);
  }
  if (storage_.write(kFileName, json{{"players", players_}}.dump(1))) return true;
  log_.line(std::string("Game services: cannot write ") + kFileName + " in " + storage_.location() +
            "; the player lasts until the game closes");
  return false;
}

std::optional<IssuedSeed> OnlineGameServices::take_seed() {
  std::optional<IssuedSeed> seed = seeds_->take();
  // With three seeds left, one take leaves two and asks for nothing; the next leaves one, fewer
  // than kFewSeeds, and asks. An empty pool gives none now, and the new seeds serve a later game.
  top_up_seeds();
  return seed;
}

void OnlineGameServices::top_up_seeds() {
  if (!player_ || asking_seeds_ || !seeds_->few()) return;
  asking_seeds_ = true;
  // The id travels with the request so that seeds_issued() can tell whether the player changed
  // before the answer came.
  worker_->queue([this, client = client_, token = player_->token, id = player_->id] {
    ApiAnswer answer = client->seeds(token);
    return [this, answer = std::move(answer), id] { seeds_issued(answer, id); };
  });
}

void OnlineGameServices::seeds_issued(const ApiAnswer& answer, const std::string& player_id) {
  // Cleared first, or the top_up_seeds() call below would return at once. A failed request is not
  // repeated here; the next take or sign-in asks again.
  asking_seeds_ = false;
  // A player made anew meanwhile has seeds of their own to ask for.
  if (!player_ || player_->id != player_id) return top_up_seeds();
  if (answer.status == 200 && seeds_->add(answer.body)) return;
  if (!answer.answered()) return lost(answer, "issue seeds");
  if (answer.status == 401) return forget_player();
  log_.line("Game services: the server did not issue seeds (" +
            (answer.ok() ? std::string("an answer that is not seeds") : answer.reason()) + ")");
}

// Needs a player, whose name is read before the reset. The reset precedes save(), which then
// erases the entry instead of writing it, and the pool is emptied since its tickets were that
// player's.
void OnlineGameServices::forget_player() {
  log_.line("Game services: the server no longer knows " + player_->display_name +
            "; the next sign-in makes a new player");
  player_.reset();
  save();
  seeds_->start_over("");
}

// Answers from the last known state without waiting. While the server is away, a call made after
// settings_.recheck has passed also queues a health check, whose result shows only after a later
// pump().
bool OnlineGameServices::available() const {
  const bool due = std::chrono::steady_clock::now() - checked_at_ >= settings_.recheck;
  if (!available_ && !checking_ && due) check_health();
  return available_;
}

void OnlineGameServices::check_health() const {
  // Stays set until the closure runs, so frequent calls of available() queue one check at a time.
  checking_ = true;
  worker_->queue([self = this, client = client_] {
    ApiAnswer answer = client->health();
    return [self, answer = std::move(answer)] {
      self->checking_ = false;
      self->checked_at_ = std::chrono::steady_clock::now();
      // value() throws on anything but an object, hence the test before it.
      const bool ok =
          answer.status == 200 && answer.body.is_object() && answer.body.value("ok", false) == true;
      if (!ok) return self->lost(answer, "answer its health check");
      if (!self->available_) self->log_.line("Game services: online at " + self->settings_.url);
      self->available_ = true;
      self->told_ = false;
      // Fetches the daily seed that lost() dropped and sends a run finished offline.
      if (self->player_) self->daily_->refresh(self->player_->token);
    };
  });
}

void OnlineGameServices::lost(const ApiAnswer& answer, const std::string& doing) const {
  checked_at_ = std::chrono::steady_clock::now();
  daily_->lost();
  const bool was = available_;
  available_ = false;
  // One line per loss, not one per retry.
  if (!was && told_) return;
  told_ = true;
  log_.line("Game services: the server at " + settings_.url + " did not " + doing + " (" +
            answer.reason() + "); playing without game services until it is back");
}

void OnlineGameServices::report(std::function<void(GameServicesListener&)> what) {
  // The closure may run after report() has returned, so callers capture the listeners' arguments
  // by value. It also holds this, which has to outlive whatever post_ does with it.
  auto deliver = [this, what = std::move(what)] { listeners_.deliver(what); };
  if (post_) {
    post_(std::move(deliver));
  } else {
    deliver();
  }
}

std::string OnlineGameServices::profile() const {
  return json{{"displayName", player_->display_name},
              {"email", ""},
              {"token", player_->token},
              {"id", player_->id}}
      .dump();
}

void OnlineGameServices::sign_in() {
  if (player_) {
    report([text = profile()](GameServicesListener& l) { l.on_sign_in_succeeded(text); });
    top_up_seeds();
    check_ahead();
    return;
  }
  // A second press while the first is on its way makes no second player.
  if (making_player_) return;
  making_player_ = true;
  worker_->queue([this, client = client_, name = new_display_name()] {
    ApiAnswer answer = client->create_player(name);
    return [this, answer = std::move(answer)] { signed_in(answer); };
  });
}

void OnlineGameServices::signed_in(const ApiAnswer& answer) {
  making_player_ = false;
  const json& b = answer.body;
  // Only a 201 with all three texts makes a player; a 200 counts as a failure.
  const bool ok = answer.status == 201 && b.is_object() && has_string(b, "id") &&
                  has_string(b, "displayName") && has_string(b, "token");
  if (!ok) {
    if (!answer.answered()) {
      lost(answer, "make a player");
    } else {
      log_.line("Game services: the server did not make a player (" + answer.reason() + ")");
    }
    report([code = answer.status](GameServicesListener& l) { l.on_sign_in_failed(code); });
    return;
  }
  player_ = Player{b["id"].get<std::string>(), b["displayName"].get<std::string>(),
                   b["token"].get<std::string>()};
  save();
  // Another player's seeds, if the file held any, cannot be played for this one.
  seeds_->start_over(player_->id);
  log_.line("Game services: signed in as a new player, " + player_->display_name);
  report([text = profile()](GameServicesListener& l) { l.on_sign_in_succeeded(text); });
  top_up_seeds();
  daily_->refresh(player_->token);
}

void OnlineGameServices::submit_score(const std::string& leaderboard, long long score) {
  if (!player_) {
    report([leaderboard](GameServicesListener& l) { l.on_score_submit_failed(leaderboard); });
    return;
  }
  // Taken now, on the caller's side, so the log fits the score even if the game goes on before the
  // job runs.
  std::string log = settings_.game_log ? settings_.game_log() : std::string();
  worker_->queue(
      [this, client = client_, leaderboard, token = player_->token, score, log = std::move(log)] {
        // A game the server holds further along is offered, never written over.
        const LogStage stage = stage_of_log(log);
        // Without a ticket the empty answer has status 0, so ahead is false. An unanswered or
        // refused question gives the same, and the score is sent anyway.
        const ApiAnswer asked = stage.ticket.empty()
                                    ? ApiAnswer{}
                                    : client->backup_stage(token, stage.ticket, stage.events);
        const bool ahead = asked.ok() && asked.body.is_object() && asked.body.value("ahead", false);
        // The 409 made here takes the same path through submitted() as a refusal by the server, so
        // the listener hears of a failed submit although no score went out.
        ApiAnswer answer =
            ahead ? ApiAnswer{409, {{"error", "the server holds this game further along"}}, {}}
                  : client->submit(leaderboard, token, score, log);
        // The server may also refuse the score itself with the reason "behind"; in both cases the
        // backup is fetched within this same job.
        const bool behind = answer.body.is_object() && answer.body.value("reason", "") == "behind";
        ApiAnswer held = ahead || behind ? client->backup(token) : ApiAnswer{};
        return [this, leaderboard, answer = std::move(answer), held = std::move(held)] {
          submitted(leaderboard, answer);
          if (held.answered()) found_ahead(held);
        };
      });
}

// A 200 is not enough: accepted must be true. Whatever the first branches log or forget, the
// listener gets exactly one report.
void OnlineGameServices::submitted(const std::string& leaderboard, const ApiAnswer& answer) {
  const bool ok = answer.status == 200 && answer.body.is_object() &&
                  answer.body.value("accepted", false) == true;
  if (!ok && !answer.answered()) {
    lost(answer, "take the score");
  } else if (!ok && answer.status == 401 && player_) {
    forget_player();
  } else if (!ok) {
    log_.line("Game services: the server did not take the score (" + answer.reason() + ")");
  }
  if (ok) {
    report([leaderboard](GameServicesListener& l) { l.on_score_submitted(leaderboard); });
  } else {
    report([leaderboard](GameServicesListener& l) { l.on_score_submit_failed(leaderboard); });
  }
}

std::optional<DailySeed> OnlineGameServices::daily_seed() {
  if (!available()) return std::nullopt;
  return daily_->seed();
}

void OnlineGameServices::refresh_daily() {
  // Offline, the health check that finds the server again asks for it.
  if (player_ && available()) daily_->refresh(player_->token);
}

void OnlineGameServices::submit_daily(const std::string& date, long long score,
                                      const std::string& log) {
  // Without a player the token is empty: the run is kept and goes out with the refresh() that
  // follows a sign-in.
  daily_->submit(player_ ? player_->token : std::string(), date, score, log);
}

void OnlineGameServices::daily_boards(std::function<void(std::vector<DailyBoard>)> done) {
  if (!available()) return done({});
  daily_->boards(player_ ? player_->id : std::string(), std::move(done));
}

void OnlineGameServices::show_leaderboard(const std::string& leaderboard) {
  // Copied so that listed() marks the player who was asked for, even if another signs in
  // meanwhile.
  const std::string id = player_ ? player_->id : "";
  worker_->queue([this, client = client_, leaderboard, id] {
    ApiAnswer top = client->top(leaderboard, kTop);
    ApiAnswer mine = top.ok() && !id.empty() ? client->standing(leaderboard, id) : ApiAnswer{};
    return [this, top = std::move(top), mine = std::move(mine), id] { listed(top, mine, id); };
  });
}

void OnlineGameServices::listed(const ApiAnswer& top, const ApiAnswer& mine,
                                const std::string& player_id) {
  const json* entries = top.ok() && top.body.is_object() && top.body.contains("entries")
                            ? &top.body["entries"]
                            : nullptr;
  if (entries == nullptr || !entries->is_array()) {
    if (!top.answered()) return lost(top, "send the leaderboard");
    log_.line("Game services: no leaderboard to show (" + top.reason() + ")");
    return;
  }
  std::vector<ScoreEntry> ranked;
  bool listed_mine = false;
  for (const json& e : *entries) {
    if (!e.is_object() || !has_string(e, "id") || !has_string(e, "displayName") ||
        !has_count(e, "score") || !has_count(e, "rank")) {
      log_.line("Game services: the leaderboard holds an entry that is not one; shown without it");
      continue;
    }
    ranked.push_back({e["displayName"].get<std::string>(), e["score"].get<long long>(),
                      e["rank"].get<std::size_t>(), e["id"].get<std::string>()});
    // has_string refused empty ids, so with no player the empty player_id matches no row.
    listed_mine = listed_mine || ranked.back().id == player_id;
  }
  const json& m = mine.body;
  // A player below the listed rows is added at the end with their own rank, say 57 after 10.
  if (!listed_mine && mine.status == 200 && m.is_object() && has_string(m, "displayName") &&
      has_count(m, "score") && has_count(m, "rank")) {
    ranked.push_back({m["displayName"].get<std::string>(), m["score"].get<long long>(),
                      m["rank"].get<std::size_t>(), player_id});
  }
  if (view_ != nullptr) view_->show_scores(ranked, player_id);
}

void OnlineGameServices::pump() {
  // Answers take effect only here: without it checking_, asking_seeds_ and making_player_ stay set
  // and block further requests of their kind.
  for (auto& outcome : worker_->take()) outcome();
}

bool OnlineGameServices::settle(std::chrono::milliseconds limit) {
  const bool done = worker_->wait_idle(limit);
  // After a timeout the finished jobs' closures still run. They may queue new jobs, as the health
  // check does through daily_->refresh(), so true does not mean that nothing is left to do.
  pump();
  return done;
}

}  // namespace platform
