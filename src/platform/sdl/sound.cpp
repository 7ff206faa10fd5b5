#include "platform/sdl/sound.h"

#include <SDL.h>

#include "platform/sdl/alsa_quiet.h"
#include "platform/sound_recipes.h"
#include "platform/sound_synth.h"

namespace platform {

namespace {

// A player without sound asks first which driver and device the game took.
std::string opened_line() {
  const std::string driver = SDL_GetCurrentAudioDriver();
  if (driver == "dummy") {
    return "Sound: the dummy audio driver plays to no device; the game is silent";
  }
  if (driver == "disk") return "Sound: the disk audio driver writes to a file, not a device";
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // Some drivers cannot name their default device.
  std::string device = "the default device";
  char* name = nullptr;
  SDL_AudioSpec device_format{};
  if (SDL_GetDefaultAudioInfo(&name, &device_format, 0) == 0 && name != nullptr) {
    device = std::string("\"") + name + "\"";
  }
  SDL_free(name);
  return "Sound: the " + driver + " audio driver on " + device + ", " + std::to_string(rate) +
         " Hz, " + std::to_string(channels) + " channels";
}

std::string silent_line(const std::string& error) {
  const char* driver = SDL_GetCurrentAudioDriver();
  const std::string with = driver != nullptr ? std::string(" with the ") + driver + " driver" : "";
  return "Sound: no audio device (" + error + ")" + with + "; the game plays silently";
}

}  // namespace

SdlSound::SdlSound(Log& log) : log_(log) {
  std::string error;
  audio_ = open(error);
  log_.line(audio_ ? opened_line() : silent_line(error));
}

SdlSound::~SdlSound() {
  quitting_ = true;
  if (worker_.joinable()) worker_.join();
  if (audio_) {
    Mix_HaltChannel(-1);
    for (Cue& c : cues_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::open(std::string& error) {
  quiet_alsa_diagnostics();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    return false;
  }
  // The device may have settled on another rate or channel count; the cues
  // are made to match, as QuickLoad_RAW takes samples as they are.
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
    error = "unexpected audio format";
    Mix_CloseAudio();
    return false;
  }
  Mix_AllocateChannels(static_cast<int>(kSoundCues.size()));
  cues_.resize(kSoundCues.size());
  worker_ = std::thread([this, rate, channels] { synthesize_all(rate, channels); });
  return true;
}

// In the order of kSoundCues, the launch's first.
void SdlSound::synthesize_all(int rate, int channels) {
  for (std::size_t i = 0; i < kSoundCues.size() && !quitting_; ++i) {
    const SoundRecipe* recipe = find_sound_recipe(kSoundCues[i]);
    if (recipe == nullptr) continue;
    std::vector<std::int16_t> samples = to_pcm16(synthesize(*recipe, rate), channels);
    const std::lock_guard<std::mutex> lock(mutex_);
    Cue& c = cues_[i];
    c.samples = std::move(samples);
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                static_cast<Uint32>(c.samples.size() * sizeof(std::int16_t)));
    if (c.wanted && !paused_ && c.chunk != nullptr)
      Mix_PlayChannel(static_cast<int>(i), c.chunk, 0);
    c.made = true;
    c.wanted = false;
  }
}

int SdlSound::channel(const std::string& cue) const {
  if (!audio_) return -1;
  for (std::size_t i = 0; i < kSoundCues.size(); ++i) {
    if (kSoundCues[i] == cue)
      return find_sound_recipe(kSoundCues[i]) != nullptr ? static_cast<int>(i) : -1;
  }
  return -1;
}

void SdlSound::play(const std::string& cue) {
  const int ch = channel(cue);
  if (ch >= 0) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Cue& c = cues_[static_cast<std::size_t>(ch)];
    if (!c.made)
      c.wanted = true;
    else if (c.chunk != nullptr)
      Mix_PlayChannel(ch, c.chunk, 0);
  } else if (audio_ && unknown_.insert(cue).second) {
    log_.line("Sound: no cue named " + cue);
  }
}

bool SdlSound::is_playing(const std::string& cue) const {
  const int ch = channel(cue);
  if (ch < 0) return false;
  const std::lock_guard<std::mutex> lock(mutex_);
  return cues_[static_cast<std::size_t>(ch)].wanted || Mix_Playing(ch) != 0;
}

void SdlSound::stop(const std::string& cue) {
  const int ch = channel(cue);
  if (ch < 0) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  cues_[static_cast<std::size_t>(ch)].wanted = false;
  Mix_HaltChannel(ch);
}

void SdlSound::set_paused(bool paused) {
  if (!audio_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace platform
