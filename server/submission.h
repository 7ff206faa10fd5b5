#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "server/refusal.h"
#include "server/store.h"

namespace server {

// A score a signed-in player sends to a board. Its checks run in
// accept_submission before anything is stored, so a later check of how the
// score was reached goes there too.
struct Submission {
  std::string board;
  std::string player_id;
  long long score = 0;
};

// The submission a request body describes, or why it is refused (400, 422).
std::variant<Submission, Refusal> read_submission(std::string_view body, std::string board,
                                                  std::string player_id);

// Stores a submission's score as the player's best when it beats it, and
// answers the player's standing; 401 for a player the store does not know.
std::variant<Standing, Refusal> accept_submission(Store& store, const Submission& submission);

}  // namespace server
