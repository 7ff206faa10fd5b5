// The sound output makes its cues on a worker: asking for one at once,
// before it is made, neither blocks nor loses it.
#include "platform/sdl/sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Lines : public platform::Log {
 public:
  void line(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

TEST(SdlSound, CueAskedForAtOnceIsPlayingAndStops) {
  ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
  Lines log;
  {
    platform::SdlSound sound(log);
    ASSERT_EQ(log.lines.size(), 1U);
    // The dummy driver, as under test, opens a device that plays to nowhere.
    if (log.lines.front().starts_with("Sound: no audio device")) GTEST_SKIP() << log.lines.front();
    log.lines.clear();
    sound.play("launch");
    EXPECT_TRUE(sound.is_playing("launch"));
    sound.stop("launch");
    EXPECT_FALSE(sound.is_playing("launch"));
    sound.play("nothing_of_ours");
    sound.play("nothing_of_ours");
    EXPECT_EQ(log.lines, std::vector<std::string>{"Sound: no cue named nothing_of_ours"});
    // Gone before the worker is done: it stops between cues.
  }
  SDL_Quit();
}

}  // namespace
