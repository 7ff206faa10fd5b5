#pragma once

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// What both frame programs measure, the same way, printed as one JSON line:
// the time from exec to the first frame on screen, the CPU time per frame
// once warm, and the peak memory.
namespace bench {

inline double clock_ms(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Peak resident memory in kB, as the kernel counts it.
inline long peak_rss_kb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    std::getline(status, key);
  }
  return -1;
}

class FrameProbe {
 public:
  // Frames drawn before the count starts: textures and caches fill in them.
  static constexpr int kWarmUp = 60;

  // After the first present.
  void first_frame() {
    // run.sh puts the wall time of the exec, in seconds, in BENCH_EXEC_S.
    const char* exec = std::getenv("BENCH_EXEC_S");
    if (exec != nullptr) first_frame_ms_ = clock_ms(CLOCK_REALTIME) - std::atof(exec) * 1e3;
  }
  // After every present of the measured run.
  void frame() {
    if (++frames_ == kWarmUp) cpu_start_ = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
  }
  void print(const char* name) const {
    const int counted = frames_ - kWarmUp;
    const double cpu = clock_ms(CLOCK_PROCESS_CPUTIME_ID) - cpu_start_;
    std::printf(
        "{\"program\":\"%s\",\"first_frame_ms\":%.1f,\"frames\":%d,\"cpu_per_frame_ms\":%.3f,"
        "\"peak_rss_kb\":%ld}\n",
        name, first_frame_ms_, counted, counted > 0 ? cpu / counted : -1.0, peak_rss_kb());
  }

 private:
  double first_frame_ms_ = -1;
  double cpu_start_ = 0;
  int frames_ = 0;
};

}  // namespace bench
