#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <variant>

#include "server/refusal.h"

namespace server {

inline constexpr long long kMaxScore = 9'999'999'999'999;
inline constexpr int kMaxDisplayNameLength = 24;

// The body as a JSON object holding exactly the members named (400 otherwise).
std::variant<nlohmann::json, Refusal> read_object(std::string_view body,
                                                  std::initializer_list<const char*> members);

// A member that must be a JSON string / integer (400 for any other type).
std::variant<std::string, Refusal> string_member(const nlohmann::json& object, const char* name);
std::variant<long long, Refusal> integer_member(const nlohmann::json& object, const char* name);

// 422 unless 1 to 24 code points of valid UTF-8 with no control character.
std::optional<Refusal> check_display_name(std::string_view name);
// 422 unless 0 to kMaxScore.
std::optional<Refusal> check_score(long long score);

}  // namespace server
