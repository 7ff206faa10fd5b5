// blockrise-server: the game's online leaderboard (docs/architecture.md, "The leaderboard server").
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <thread>

#include "server/game_server.h"
#include "server/secrets.h"
#include "server/settings.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << server::kUsage;
    return 0;
  }
  auto parsed = server::parse_settings(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "blockrise-server: " << *error << "\n" << server::kUsage;
    return 2;
  }
  server::Settings settings = std::get<server::Settings>(std::move(parsed));
  auto secrets = server::load_or_create_secrets(settings.secrets_file);
  if (const auto* error = std::get_if<std::string>(&secrets)) {
    std::cerr << "blockrise-server: " << *error << "\n";
    return 1;
  }
  if (settings.init_secrets) {
    std::cerr << "blockrise-server: secrets ready in " << settings.secrets_file.string() << "\n";
    return 0;
  }

  // The signals go to one waiting thread, which stops the server; the
  // request threads started later inherit the mask. A shell may have started
  // us with SIGINT ignored, which would discard it before sigwait sees it.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  const std::string host = settings.listen_address;
  const std::string board = settings.leaderboard;
  const int port_setting = settings.port;
  server::GameServer game_server(std::move(settings), std::get<server::Secrets>(std::move(secrets)),
                                 [](std::string_view line) {
                                   std::fprintf(stderr, "blockrise-server: %.*s\n",
                                                static_cast<int>(line.size()), line.data());
                                 });
  const std::optional<int> port = game_server.bind();
  if (!port) {
    std::cerr << "blockrise-server: cannot listen on " << host << ":" << port_setting << "\n";
    return 1;
  }
  std::cerr << "blockrise-server: leaderboard " << board << " on http://" << host << ":" << *port
            << "\n";
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    game_server.stop();
  });
  game_server.run();
  // Ends the wait when the server stopped on its own.
  kill(getpid(), SIGTERM);
  waiter.join();
  std::cerr << "blockrise-server: stopped\n";
  return 0;
}
