#include "server/submission.h"

#include "server/fields.h"

namespace server {

std::variant<Submission, Refusal> read_submission(std::string_view body, std::string board,
                                                  std::string player_id) {
  auto object = read_object(body, {"score"});
  if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  auto score = integer_member(std::get<nlohmann::json>(object), "score");
  if (auto* refusal = std::get_if<Refusal>(&score)) return *refusal;
  if (auto refusal = check_score(std::get<long long>(score))) return *refusal;
  return Submission{std::move(board), std::move(player_id), std::get<long long>(score)};
}

std::variant<Standing, Refusal> accept_submission(Store& store, const Submission& submission) {
  std::optional<Standing> standing =
      store.submit_best(submission.board, submission.player_id, submission.score);
  if (!standing) return Refusal{401, "the token names a player this server does not know"};
  return *standing;
}

}  // namespace server
