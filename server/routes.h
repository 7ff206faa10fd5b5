#pragma once

#include <optional>
#include <string_view>

namespace server {

// The API's routes under /api/v1, with what their paths name.
struct Route {
  enum class Kind {
    Health,
    Ready,
    CreatePlayer,
    IssueSeeds,
    SubmitScore,
    Top,
    Player,
    DailyToday,
    DailySubmit,
    DailyTop,
    DailyPlayer,
    Backup,
    BackupStage,
    MakeTransfer,
    RedeemTransfer
  };
  Kind kind;
  std::string_view board;   // of the leaderboard routes
  std::string_view player;  // of Player and DailyPlayer
  std::string_view date{};  // of the daily board's routes
};

// The route a method and a percent-decoded path name; nothing for none.
std::optional<Route> match_route(std::string_view method, std::string_view path);

}  // namespace server
