#pragma once

#include <string>
#include <vector>

namespace platform {

// Collects what the scripted services saw since it was last drained: the
// sound cues played, the service calls made and the log lines written.
class Recorder {
 public:
  void sound(const std::string& cue) { sounds_.push_back(cue); }
  void call(const std::string& what) { calls_.push_back(what); }
  void log(const std::string& line) { log_.push_back(line); }

  std::vector<std::string> take_sounds() { return take(sounds_); }
  std::vector<std::string> take_calls() { return take(calls_); }
  std::vector<std::string> take_log() { return take(log_); }
  const std::vector<std::string>& sounds() const { return sounds_; }
  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<std::string>& log_lines() const { return log_; }

 private:
  static std::vector<std::string> take(std::vector<std::string>& v) {
    std::vector<std::string> out;
    out.swap(v);
    return out;
  }
  std::vector<std::string> sounds_;
  std::vector<std::string> calls_;
  std::vector<std::string> log_;
};

}  // namespace platform
