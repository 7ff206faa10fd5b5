// blockrise-server: the game's online leaderboard (docs/architecture.md, "The leaderboard server").
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "server/game_server.h"
#include "server/primary.h"
#include "server/redis.h"
#include "server/secrets.h"
#include "server/settings.h"
#include "server/store.h"
#include "server/tokens.h"

namespace {

// Adds or drops a token key in the secrets file.
int change_token_keys(const server::Settings& settings) {
  // Both calls give either the secrets as they now stand or a text saying what went wrong.
  const auto changed =
      settings.rotate_token_key
          ? server::rotate_token_key(settings.secrets_file)
          : server::retire_token_key(settings.secrets_file, *settings.retire_token_key);
  const auto* secrets = std::get_if<server::Secrets>(&changed);
  if (secrets == nullptr) {
    std::cerr << "blockrise-server: " << *std::get_if<std::string>(&changed) << "\n";
    return 1;
  }
  const server::TokenKeys& keys = secrets->token_keys;
  std::string kept;
  // Only the key ids are printed, never the keys themselves.
  for (const auto& entry : keys.by_id) kept += " " + std::to_string(entry.first);
  std::cerr << "blockrise-server: token key " << keys.current << " is current, keys kept:" << kept
            << "; restart every server that reads " << settings.secrets_file.string() << "\n";
  return 0;
}

// Puts a player or one token on the revocation list in Redis.
int revoke(const server::Settings& settings, const server::Secrets& secrets) {
  // Dials as the server would, through the Sentinels when some are set, and with the same replica
  // settings, so a revocation is written to the primary in use.
  server::RedisPool redis(
      server::redis_dial(
          server::RedisAddress{settings.redis_host, settings.redis_port, secrets.redis_password},
          settings.sentinels, settings.sentinel_master),
      server::Replication{settings.wait_replicas, std::chrono::milliseconds(settings.wait_ms)});
  server::Store store(redis);
  try {
    if (!settings.revoke_player.empty()) {
      if (!server::is_player_id(settings.revoke_player)) {
        std::cerr << "blockrise-server: " << settings.revoke_player << " is not a player id\n";
        // Exit code 2 means a bad argument, as for settings that do not parse; 1 means the work
        // itself failed.
        return 2;
      }
      store.revoke_player(settings.revoke_player);
      std::cerr << "blockrise-server: every token of player " << settings.revoke_player
                << " is refused from now on\n";
      return 0;
    }
    // Whole seconds since the epoch, rounded down.
    const std::int64_t now =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
            .time_since_epoch()
            .count();
    // The token is checked against the keys first, so only one this server signed gets as far as
    // the revocation list.
    const auto read = server::read_token(secrets.token_keys, settings.revoke_token,
                                         server::TokenClock{now, settings.old_tokens_until});
    const auto* token = std::get_if<server::Token>(&read);
    if (token == nullptr) {
      // An expired token is refused without being listed, so this counts as success and writes
      // nothing.
      if (*std::get_if<server::TokenFault>(&read) == server::TokenFault::Expired) {
        std::cerr << "blockrise-server: the token has expired already; nothing to revoke\n";
        return 0;
      }
      std::cerr << "blockrise-server: the token is not one this server signed\n";
      return 1;
    }
    // A single token is revoked by its id. One without an id can only be refused together with all
    // the others of its player.
    if (token->id.empty()) {
      std::cerr << "blockrise-server: a token from before key ids has no id of its own; revoke "
                   "its player instead: --revoke-player "
                << token->player_id << "\n";
      return 1;
    }
    store.revoke_token(token->id, token->expires_at);
    std::cerr << "blockrise-server: token " << token->id << " of player " << token->player_id
              << " is refused from now on\n";
    return 0;
  } catch (const server::StoreError& error) {
    std::cerr << "blockrise-server: Redis on " << settings.redis_host << ":" << settings.redis_port
              << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help is recognised only as the first argument, and goes to standard output with exit code 0,
  // unlike the usage text after an error.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << server::kUsage;
    return 0;
  }
  // Not const, so that the settings can be moved out of it below.
  auto parsed = server::parse_settings(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "blockrise-server: " << *error << "\n" << server::kUsage;
    return 2;
  }
  server::Settings settings = std::get<server::Settings>(std::move(parsed));
  // Comes before the secrets are loaded, because loading may create the file and a key change has
  // its own way of reading it.
  if (settings.rotate_token_key || settings.retire_token_key) return change_token_keys(settings);
  auto secrets = server::load_or_create_secrets(settings.secrets_file);
  if (const auto* error = std::get_if<std::string>(&secrets)) {
    std::cerr << "blockrise-server: " << *error << "\n";
    return 1;
  }
  // Loading has already created the secrets if there were none, so nothing is left to do but say
  // so.
  if (settings.init_secrets) {
    std::cerr << "blockrise-server: secrets ready in " << settings.secrets_file.string() << "\n";
    return 0;
  }
  if (!settings.revoke_player.empty() || !settings.revoke_token.empty())
    return revoke(settings, std::get<server::Secrets>(secrets));

  // The signals go to one waiting thread, which stops the server; the
  // request threads started later inherit the mask. A shell may have started
  // us with SIGINT ignored, which would discard it before sigwait sees it.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  // hiredis writes without MSG_NOSIGNAL: a Redis that dies between two
  // commands must cost a reconnect, not the server.
  signal(SIGPIPE, SIG_IGN);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Must run before any other thread starts. A thread without this mask could take the signal
  // itself, and the default action would end the process without a clean stop.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  // Copied out because the settings are moved into the server below, while the messages after that
  // still need these values.
  const std::string host = settings.listen_address;
  const std::string board = settings.leaderboard;
  const int port_setting = settings.port;
  server::GameServer game_server(std::move(settings), std::get<server::Secrets>(std::move(secrets)),
                                 [](std::string_view line) {
                                   // A string_view need not end in a zero byte, so its length is
                                   // given as the precision.
                                   std::fprintf(stderr, "blockrise-server: %.*s\n",
                                                static_cast<int>(line.size()), line.data());
                                 });
  // Binding comes before the waiting thread is started, so a failure can return with no thread to
  // join. The port it gives is the one printed below.
  const std::optional<int> port = game_server.bind();
  if (!port) {
    std::cerr << "blockrise-server: cannot listen on " << host << ":" << port_setting << "\n";
    return 1;
  }
  std::cerr << "blockrise-server: leaderboard " << board << " on http://" << host << ":" << *port
            << "\n";
  // Captures by reference, which holds because the thread is joined before the signal set and the
  // server go out of scope.
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    game_server.stop();
  });
  // Blocks the main thread until the server stops, either through the waiting thread or on its
  // own.
  game_server.run();
  // Ends the wait when the server stopped on its own.
  kill(getpid(), SIGTERM);
  // When a signal stopped the server, the waiter has already taken it, and the extra SIGTERM stays
  // blocked and pending, so the last message is still printed. When the server ended on its own,
  // stop() is called after run() has returned.
  waiter.join();
  std::cerr << "blockrise-server: stopped\n";
  return 0;
}
