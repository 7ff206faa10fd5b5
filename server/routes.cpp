/*
 * Maps an HTTP method and path to a Route by comparing the path's parts with fixed words. The path
 * is split first, then narrowed by its number of parts and its third part; what matches nothing
 * gives nullopt, a known path with the wrong method included. The Route's views point into the
 * caller's path, so that text must outlive it.
 */
#include "server/routes.h"

#include <vector>

namespace server {

namespace {

// A path's parts between its slashes.
std::vector<std::string_view> parts_of(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    // Dropping slashes one at a time makes repeated and trailing ones vanish: "/api//v1/ready/"
    // gives api, v1, ready.
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    const size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
  }
  return parts;
}

}  // namespace

std::optional<Route> match_route(std::string_view method, std::string_view path) {
  using Kind = Route::Kind;
  const std::vector<std::string_view> parts = parts_of(path);
  // HEAD matches as GET does; the Route does not say which it was.
  const bool get = method == "GET" || method == "HEAD";
  const bool post = method == "POST";
  // Guards the reads of parts[2] below.
  if (parts.size() < 3 || parts[0] != "api" || parts[1] != "v1") return std::nullopt;
  if (parts.size() == 3) {
    if (parts[2] == "health" && get) return Route{Kind::Health, {}, {}};
    if (parts[2] == "ready" && get) return Route{Kind::Ready, {}, {}};
    if (parts[2] == "players" && post) return Route{Kind::CreatePlayer, {}, {}};
    if (parts[2] == "seeds" && post) return Route{Kind::IssueSeeds, {}, {}};
    if (parts[2] == "daily" && get) return Route{Kind::DailyToday, {}, {}};
    if (parts[2] == "backup" && get) return Route{Kind::Backup, {}, {}};
    if (parts[2] == "transfers" && post) return Route{Kind::MakeTransfer, {}, {}};
    return std::nullopt;
  }
  if (parts[2] == "daily") {
    if (parts.size() == 5 && parts[4] == "scores" && post)
      return Route{Kind::DailySubmit, {}, {}, parts[3]};
    if (parts.size() == 5 && parts[4] == "top" && get)
      return Route{Kind::DailyTop, {}, {}, parts[3]};
    // The fields go kind, board, player, date: this fills `player` from part 5 and `date` from
    // part 3.
    if (parts.size() == 6 && parts[4] == "players" && get)
      return Route{Kind::DailyPlayer, {}, parts[5], parts[3]};
    return std::nullopt;
  }
  if (parts.size() == 4 && parts[2] == "backup" && parts[3] == "stage" && post)
    return Route{Kind::BackupStage, {}, {}};
  if (parts.size() == 4 && parts[2] == "transfers" && parts[3] == "redeem" && post)
    return Route{Kind::RedeemTransfer, {}, {}};
  if (parts[2] != "leaderboards") return std::nullopt;
  if (parts.size() == 5 && parts[4] == "scores" && post)
    return Route{Kind::SubmitScore, parts[3], {}};
  if (parts.size() == 5 && parts[4] == "top" && get) return Route{Kind::Top, parts[3], {}};
  if (parts.size() == 6 && parts[4] == "players" && get)
    return Route{Kind::Player, parts[3], parts[5]};
  return std::nullopt;
}

}  // namespace server
