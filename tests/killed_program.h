#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The headless program run as a child over pipes, to be killed at random
// moments, and the commands and files the kill tests start it with.

inline constexpr int kTurns = 40;
inline constexpr const char* kDate = "2027-03-05";

// Taps that answer whatever a turn may have opened; hidden ones are ignored.
inline constexpr const char* kAnswers[] = {"tap ScnNewBlock/Button_no",
                                           "tap Node_NewMax/Button_yes1",
                                           "tap Node_NewMin/Button_yes2",
                                           "tap Node_GameOver1/Button_no",
                                           "advance 1",
                                           "tap Node_GameOver2/btn_restart",
                                           "advance 1"};

struct Child {
  pid_t pid = -1;
  int in = -1;
  int out = -1;
};

Child spawn(const std::string& program, const std::vector<std::string>& args);
// Reads answers until `count` lines have come; false when the program ended first.
bool await_answers(int fd, int count);
// The answers, line by line, until `count` have come; fewer when the program ended first.
std::vector<std::string> read_answers(int fd, std::size_t count, std::string& rest);

std::optional<std::string> read_file(const std::filesystem::path& p);
// A game with a score, so the screen skips the tutorial.
void write_new_game(const std::filesystem::path& save);
