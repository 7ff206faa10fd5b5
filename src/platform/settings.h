#pragma once

// Deployment settings. Neutral placeholders until a release supplies its own.
namespace settings {

inline constexpr const char* kBannerId = "banner-unit-placeholder";
inline constexpr const char* kRewardedId = "rewarded-unit-placeholder";
inline constexpr const char* kLeaderboardId = "leaderboard-placeholder";
inline constexpr const char* kStoreAddress = "https://example.com/blockrise";
inline constexpr const char* kSupportMail = "support@example.com";
inline constexpr const char* kShareSubject = "Blockrise";

}  // namespace settings
