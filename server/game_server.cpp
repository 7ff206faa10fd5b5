/*
 * Wires the server's parts together and answers the requests its listener has parsed. serve()
 * settles the client's address, turns away barred addresses, answers static paths on the spot and
 * posts API paths to one of two job pools. A pool job ends in run_api, or in a 503 if it waited
 * too long, and either way the answer goes back through the reply callback. bind() comes before
 * run(), which blocks until stop().
 */
#include "server/game_server.h"

#include <sodium.h>

#include <algorithm>

#include "server/client_address.h"
#include "server/primary.h"

namespace server {

namespace {

constexpr size_t kLoggedPathLength = 200;
// A queue of work that stays full this long is a server worth a second try.
constexpr long long kBusyRetrySeconds = 1;

// A path as a client sent it may hold anything: one printable line of it.
std::string printable(const std::string& text) {
  // Cut before the scan, so a path of 250 characters comes out as 200 and three dots.
  std::string out = text.substr(0, kLoggedPathLength);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c < 0x20 || c == 0x7F; }, '?');
  if (text.size() > kLoggedPathLength) out += "...";
  return out;
}

// The slash keeps a path such as /apiary with the static files.
bool is_api(std::string_view path) {
  return path == "/api" || path.starts_with("/api/");
}

http::Response busy() {
  return Api::refuse(Refusal{503, "the server is busy; try again shortly", kBusyRetrySeconds});
}

}  // namespace

// Members are built in the order the class declares them, and later ones use earlier ones: store_
// needs redis_, limiter_ needs store_, and api_ needs both. The work queue takes 16 waiting jobs a
// thread, so 4 threads give 64.
GameServer::GameServer(Settings settings, Secrets secrets, Log log)
    : settings_(std::move(settings)),
      secrets_(std::move(secrets)),
      log_(std::move(log)),
      redis_(redis_dial(
                 RedisAddress{settings_.redis_host, settings_.redis_port, secrets_.redis_password},
                 settings_.sentinels, settings_.sentinel_master),
             Replication{settings_.wait_replicas, std::chrono::milliseconds(settings_.wait_ms)}),
      store_(redis_),
      limiter_(store_, settings_.per_address, settings_.per_player, settings_.seeds_per_day,
               settings_.refusals_per_address, settings_.static_per_address),
      api_(settings_, secrets_, store_, limiter_, log_),
      listener_(*this, settings_.http, settings_.io_threads),
      work_(settings_.threads, static_cast<std::size_t>(settings_.threads) * 16,
            settings_.http.header_time),
      replays_(settings_.replay_threads, static_cast<std::size_t>(settings_.replay_queue),
               std::chrono::milliseconds(settings_.replay_wait_ms)) {
  if (sodium_init() < 0) log_("libsodium cannot start");
  if (!settings_.static_dir.empty()) {
    // Stays empty when the folder cannot be used; serve_static then answers 404 to every path.
    static_files_ = StaticFiles::of(settings_.static_dir);
    if (!static_files_)
      log_("no static files: " + settings_.static_dir.string() + " is not a folder");
  }
}

std::optional<int> GameServer::bind() {
  return listener_.bind(settings_.listen_address, settings_.port);
}

void GameServer::run() {
  listener_.run();
}

void GameServer::stop() {
  listener_.stop();
}

std::size_t GameServer::body_cap(std::string_view, std::string_view path) const {
  return api_.body_cap(path);
}

void GameServer::serve(http::Request request, http::Reply reply) {
  // Done before the limiter looks and before the request is moved, since later steps read the
  // address from the request.
  request.remote_address = client_address(request, settings_.trusted_proxies);
  if (const Verdict v = limiter_.refusals_barred(request.remote_address); !v.allowed) {
    return reply(
        Api::refuse(Refusal{429, "too many refused requests from this address; try again later",
                            v.retry_after.count()}));
  }
  if (!is_api(request.path)) return reply(serve_static(request));
  http::JobPool& pool = Api::replays(request) ? replays_ : work_;
  // The job is held in a std::function, which must be copyable; sharing the request spares copying
  // its body.
  auto shared = std::make_shared<const http::Request>(std::move(request));
  // reply is captured by copy, so it can still be called below when the pool does not take the
  // job.
  const bool taken =
      pool.post([this, shared, reply](bool late) { reply(late ? busy() : run_api(*shared)); });
  if (!taken) reply(busy());
}

http::Response GameServer::run_api(const http::Request& request) {
  // An exception leaving a pool job would end the process, and the client would get no answer. Its
  // text goes to the log, not to the client.
  try {
    return api_.handle(request);
  } catch (const std::exception& e) {
    log_(std::string("internal error: ") + e.what());
  }
  return Api::refuse(Refusal{500, "internal error"});
}

http::Response GameServer::serve_static(const http::Request& request) {
  const Refusal nothing{404, "nothing here"};
  if (!static_files_) return Api::refuse(nothing);
  if (const Verdict v = limiter_.allow_static(request.remote_address); !v.allowed) {
    return Api::refuse(Refusal{429, "too many requests from this address; try again later",
                               v.retry_after.count()});
  }
  // The names are in lower case because take_message stores them so. An absent field looks the
  // same as an empty one.
  const StaticRequestHeaders headers{request.header("if-none-match").value_or(""),
                                     request.header("if-modified-since").value_or(""),
                                     request.header("accept-encoding").value_or("")};
  std::optional<StaticAnswer> found =
      static_files_->answer(request.method, request.target, headers);
  if (!found) return Api::refuse(nothing);
  http::Response response;
  response.status = found->status;
  response.headers = std::move(found->headers);
  response.body = std::move(found->body);
  // Connection::answer takes the Content-Length from here when the body is null.
  response.head_length = found->content_length;
  return response;
}

http::Response GameServer::refusal(int status, std::string_view why) const {
  return Api::refuse(Refusal{status, std::string(why)});
}

void GameServer::served(const http::Request& request, const http::Response& response) {
  // The balancer asks twice a second: only a failed check is worth a line.
  if (response.status == 200 && request.path == "/api/v1/ready") return;
  log_(request.method + " " + printable(request.path) + " " + std::to_string(response.status));
  if (response.status >= 400 && response.status < 500 && response.status != 429)
    limiter_.note_refusal(request.remote_address);
}

}  // namespace server
