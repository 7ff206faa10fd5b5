#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "server/refusal.h"

namespace server {

inline constexpr long long kMaxScore = 9'999'999'999'999;
inline constexpr int kMaxDisplayNameLength = 24;
// Marks stacked on a character make a name taller than its row.
inline constexpr int kMaxMarksOnACharacter = 8;

// The body as a JSON object holding exactly the members named (400 otherwise).
std::variant<nlohmann::json, Refusal> read_object(std::string_view body,
                                                  std::initializer_list<const char*> members);

// A member that must be a JSON string / integer (400 for any other type).
std::variant<std::string, Refusal> string_member(const nlohmann::json& object, const char* name);
std::variant<long long, Refusal> integer_member(const nlohmann::json& object, const char* name);

// The name as stored and shown, in NFC: well-formed UTF-8 of 1 to 24
// characters as a reader counts them (grapheme clusters), each with at most
// kMaxMarksOnACharacter combining marks, something visible among them, and none of what hides or
// reorders text around it (controls, bidirectional overrides, embeddings and isolates, byte-order
// marks, line and paragraph separators). 422 naming the fault otherwise.
std::variant<std::string, Refusal> display_name_of(std::string_view name);
// 422 unless 0 to kMaxScore.
std::optional<Refusal> check_score(long long score);
// A top list's length from its query parameter: 10 when absent, 400 for no
// whole number, 422 outside 1 to 100.
std::variant<int, Refusal> top_limit(const std::optional<std::string>& param);

}  // namespace server
