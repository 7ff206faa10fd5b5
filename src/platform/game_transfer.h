#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// A game the server holds for the player, as its log, and how far it went.
struct HeldGame {
  std::string log;
  int turns = 0;
};

// What taking a transfer code brought: the player is now this device's,
// with their game when the server holds one; or why not.
struct RedeemedCode {
  bool ok = false;
  std::optional<HeldGame> game;
  std::string error;
};

// Reports of moving a game between devices; they arrive on the main loop.
class TransferListener {
 public:
  virtual ~TransferListener() = default;
  // A code for another device, or (code empty) why there is none.
  virtual void on_transfer_code(const std::string& code, const std::string& error) = 0;
  virtual void on_code_redeemed(const RedeemedCode& redeemed) = 0;
  // The server holds the player's game further along than this device's.
  virtual void on_game_ahead(const HeldGame& game) = 0;
};

// Hands `what` to the listener through `post` (onto the main loop), or at
// once without one. `listener` is read when the report lands, as the one
// listening then is the one to tell.
void tell(TransferListener* const& listener, const std::function<void(std::function<void()>)>& post,
          std::function<void(TransferListener&)> what);

// The player and their game on another device, through the server's backup
// of the game each submission brings. A device asks whether the server holds
// its game further along at sign-in and before each submission.
class GameTransfer {
 public:
  virtual ~GameTransfer() = default;
  // One listener at a time; nullptr for none.
  virtual void listen(TransferListener* listener) = 0;
  virtual void make_code() = 0;
  virtual void redeem_code(const std::string& code) = 0;
  // The player said no to the game offered: it is not offered again this session.
  virtual void decline(const HeldGame& game) = 0;
};

}  // namespace platform
