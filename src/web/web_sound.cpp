/*
 * Turns the game's sound calls into a queue of plays and stops for the page, and answers whether a
 * cue is playing from end times on the game's clock.
 */
#include "web/web_sound.h"

#include "platform/sound_recipes.h"

namespace web {

WebSound::WebSound(platform::Log& log) : log_(log) {
  for (const platform::SoundRecipe& r : platform::sound_recipes()) {
    length_[std::string(r.cue)] = platform::recipe_length(r);
  }
}

void WebSound::play(const std::string& cue) {
  const auto length = length_.find(cue);
  if (length == length_.end()) {
    // The insert succeeds only the first time, so an unknown cue is logged once.
    if (unknown_.insert(cue).second) log_.line("Sound: no cue named " + cue);
    return;
  }
  ends_[cue] = now() + length->second;
  events_.push_back({true, cue});
}

bool WebSound::is_playing(const std::string& cue) const {
  const auto end = ends_.find(cue);
  return end != ends_.end() && now() < end->second;
}

void WebSound::stop(const std::string& cue) {
  // A cue that has already run out queues no stop.
  if (is_playing(cue)) events_.push_back({false, cue});
  ends_.erase(cue);
}

std::vector<WebSound::Event> WebSound::take_events() {
  std::vector<Event> out;
  out.swap(events_);
  return out;
}

}  // namespace web
