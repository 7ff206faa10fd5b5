#include "server/game_server.h"

#include <sodium.h>

#include <algorithm>

namespace server {

namespace {

constexpr size_t kLoggedPathLength = 200;

// A path as a client sent it may hold anything: one printable line of it.
std::string printable(const std::string& text) {
  std::string out = text.substr(0, kLoggedPathLength);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c < 0x20 || c == 0x7F; }, '?');
  if (text.size() > kLoggedPathLength) out += "...";
  return out;
}

std::string reason_of(int status) {
  switch (status) {
    case 400:
      return "the request is malformed";
    case 404:
      return "nothing here";
    case 405:
      return "method not allowed";
    case 413:
      return "the request body is too large";
    case 414:
      return "the request address is too long";
    default:
      return "the request cannot be served";
  }
}

}  // namespace

GameServer::GameServer(Settings settings, Secrets secrets, Log log)
    : settings_(std::move(settings)),
      secrets_(std::move(secrets)),
      log_(std::move(log)),
      redis_(RedisAddress{settings_.redis_host, settings_.redis_port, secrets_.redis_password}),
      store_(redis_),
      limiter_(store_, settings_.per_address, settings_.per_player, settings_.seeds_per_day),
      api_(settings_, secrets_, store_, limiter_, log_) {
  if (sodium_init() < 0) log_("libsodium cannot start");
  const int threads = settings_.threads;
  http_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // An answer's body goes after its headers: without this, it waits on the client's delayed ACK.
  http_.set_tcp_nodelay(true);
  // The API holds each route to its own cap, a score's the larger.
  http_.set_payload_max_length(std::max(settings_.body_cap, settings_.score_body_cap));
  api_.install(http_);
  // Every refusal is JSON, also those httplib makes itself (404, 413, 400).
  http_.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Api::refuse(res, Refusal{res.status, reason_of(res.status)});
        return httplib::Server::HandlerResponse::Handled;
      }));
  http_.set_exception_handler(
      [this](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          log_(std::string("internal error: ") + e.what());
        } catch (...) {
          log_("internal error");
        }
        Api::refuse(res, Refusal{500, "internal error"});
      });
  http_.set_logger(
      [this](const httplib::Request& req, const httplib::Response& res) { log_request(req, res); });
  if (!settings_.static_dir.empty()) {
    static_files_ = StaticFiles::of(settings_.static_dir);
    if (static_files_) {
      static_files_->install(http_);
    } else {
      log_("no static files: " + settings_.static_dir.string() + " is not a folder");
    }
  }
}

std::optional<int> GameServer::bind() {
  if (settings_.port == 0) {
    const int port = http_.bind_to_any_port(settings_.listen_address);
    if (port > 0) return port;
    return std::nullopt;
  }
  if (!http_.bind_to_port(settings_.listen_address, settings_.port)) return std::nullopt;
  return settings_.port;
}

void GameServer::run() {
  http_.listen_after_bind();
}

void GameServer::stop() {
  http_.stop();
}

void GameServer::log_request(const httplib::Request& req, const httplib::Response& res) const {
  log_(req.method + " " + printable(req.path) + " " + std::to_string(res.status));
}

}  // namespace server
