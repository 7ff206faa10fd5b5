#pragma once

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// What both frame programs measure, the same way, printed as one JSON line:
// the time from exec to the first frame on screen, the CPU time per frame
// once warm (ordinary and celebration frames apart), and the peak memory.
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
  // After every present of the measured run; a celebration's frames (rays
  // turning) are counted apart from the ordinary ones.
  void frame(bool celebration = false) {
    const double now = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
    if (++frames_ > kWarmUp) {
      Share& s = celebration ? celebration_ : ordinary_;
      ++s.frames;
      s.cpu_ms += now - last_cpu_;
    }
    last_cpu_ = now;
  }
  void print(const char* name) const {
    std::printf(
        "{\"program\":\"%s\",\"first_frame_ms\":%.1f,\"frames\":%d,\"cpu_per_frame_ms\":%.3f,"
        "\"celebration_frames\":%d,\"cpu_per_celebration_frame_ms\":%.3f,\"peak_rss_kb\":%ld}\n",
        name, first_frame_ms_, ordinary_.frames, ordinary_.per_frame(), celebration_.frames,
        celebration_.per_frame(), peak_rss_kb());
  }

 private:
  struct Share {
    int frames = 0;
    double cpu_ms = 0;
    double per_frame() const { return frames > 0 ? cpu_ms / frames : -1.0; }
  };
  double first_frame_ms_ = -1;
  double last_cpu_ = 0;
  int frames_ = 0;
  Share ordinary_;
  Share celebration_;
};

}  // namespace bench
