/*
 * Plays named cues through an SDL audio device, or stays silent when none opens. The constructor
 * opens the device and starts a worker that synthesizes the cues one by one into the mix, while
 * SDL's audio thread pulls mixed frames through fill(). A cue's index in kSoundCues is also its
 * index in cues_ and its voice in the mix. Callers, worker and audio thread meet at mutex_, which
 * guards the cue flags, the pause flag and the mix.
 */
#include "platform/sdl/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/alsa_quiet.h"
#include "platform/sound_recipes.h"
#include "platform/sound_synth.h"

namespace platform {

namespace {

// A player without sound asks first which driver and device the game took.
std::string opened_line(const SDL_AudioSpec& played) {
  // Called only after a device was opened, so a driver is current and the name is not null.
  const std::string driver = SDL_GetCurrentAudioDriver();
  if (driver == "dummy") {
    return "Sound: the dummy audio driver plays to no device; the game is silent";
  }
  if (driver == "disk") return "Sound: the disk audio driver writes to a file, not a device";
  // Some drivers cannot name their default device.
  std::string device = "the default device";
  char* name = nullptr;
  SDL_AudioSpec device_format{};
  if (SDL_GetDefaultAudioInfo(&name, &device_format, 0) == 0 && name != nullptr) {
    device = std::string("\"") + name + "\"";
  }
  // SDL allocates the name for the caller to free; SDL_free takes null too.
  SDL_free(name);
  return "Sound: the " + driver + " audio driver on " + device + ", " +
         std::to_string(played.freq) + " Hz, " + std::to_string(played.channels) + " channels";
}

std::string silent_line(const std::string& error) {
  const char* driver = SDL_GetCurrentAudioDriver();
  const std::string with = driver != nullptr ? std::string(" with the ") + driver + " driver" : "";
  return "Sound: no audio device (" + error + ")" + with + "; the game plays silently";
}

}  // namespace

SdlSound::SdlSound(Log& log) : log_(log) {
  std::string error;
  SDL_AudioSpec played{};
  audio_ = open(error, played);
  log_.line(audio_ ? opened_line(played) : silent_line(error));
}

SdlSound::~SdlSound() {
  // The worker looks at this flag between cues, so the join waits for one synthesis at most. Both
  // threads must be done before the members they use are destroyed.
  quitting_ = true;
  if (worker_.joinable()) worker_.join();
  // Returns once the audio thread is out of `fill`.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::open(std::string& error, SDL_AudioSpec& played) {
  quiet_alsa_diagnostics();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Set before the device is tried, so the destructor shuts the subsystem down even when no device
  // opens.
  subsystem_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = &SdlSound::fill;
  wanted.userdata = this;
  // The device may settle on another rate or channel count; the cues are
  // made to match. The sample format SDL converts to the device's.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &played,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL opens a device paused, so fill() cannot run before the last call here; cues_, mix_ and
  // channels_ must be ready by then, and the first two before the worker starts.
  cues_.resize(kSoundCues.size());
  mix_ = std::make_unique<CueMix>(kSoundCues.size(), played.freq);
  // At least 1, as fill() divides by it.
  channels_ = std::max<int>(played.channels, 1);
  const int rate = played.freq;
  worker_ = std::thread([this, rate] { synthesize_all(rate); });
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// In the order of kSoundCues, the launch's first.
void SdlSound::synthesize_all(int rate) {
  for (std::size_t i = 0; i < kSoundCues.size() && !quitting_; ++i) {
    const SoundRecipe* recipe = find_sound_recipe(kSoundCues[i]);
    if (recipe == nullptr) continue;
    // Made outside the lock, so neither the audio thread nor a caller waits for a synthesis.
    std::vector<float> samples = synthesize(*recipe, rate);
    const std::lock_guard<std::mutex> lock(mutex_);
    Cue& c = cues_[i];
    mix_->set_samples(i, std::move(samples));
    if (c.wanted && !paused_) mix_->play(i);
    c.made = true;
    c.wanted = false;
  }
}

void SdlSound::fill(void* self, Uint8* stream, int bytes) {
  auto& s = *static_cast<SdlSound*>(self);
  const auto channels = static_cast<std::size_t>(s.channels_);
  // For example, 4096 bytes in stereo are 4096 / 2 / 2 = 1024 frames.
  const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(std::int16_t) / channels;
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::lock_guard<std::mutex> lock(s.mutex_);
  if (s.buffer_.size() < frames) s.buffer_.resize(frames);
  s.mix_->render(s.buffer_.data(), frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Clamped first, since a sum beyond full scale would not fit 16 bits: 1.5 becomes 32767, and
    // 0.5 becomes 16384. The mix is mono, so every channel gets the same value.
    const auto v =
        static_cast<std::int16_t>(std::lround(std::clamp(s.buffer_[i], -1.0f, 1.0f) * 32767.0f));
    for (std::size_t c = 0; c < channels; ++c) out[i * channels + c] = v;
  }
}

// A listed cue without a recipe also gives -1: the worker skips it, so a wish for it would stay
// open and is_playing() would report it for good.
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
    else
      mix_->play(static_cast<std::size_t>(ch));
  } else if (audio_ && unknown_.insert(cue).second) {
    // insert() succeeds only for a new name, so each unknown cue is logged once, however often it
    // is asked for.
    log_.line("Sound: no cue named " + cue);
  }
}

bool SdlSound::is_playing(const std::string& cue) const {
  const int ch = channel(cue);
  if (ch < 0) return false;
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto i = static_cast<std::size_t>(ch);
  // A cue still waiting to be made counts as playing.
  return cues_[i].wanted || mix_->playing(i);
}

void SdlSound::stop(const std::string& cue) {
  const int ch = channel(cue);
  if (ch < 0) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  // Withdraws an open wish too, or the worker would start the cue once it is made.
  cues_[static_cast<std::size_t>(ch)].wanted = false;
  mix_->stop(static_cast<std::size_t>(ch));
}

void SdlSound::set_paused(bool paused) {
  if (!audio_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  // Kept beside the mix's own state because the worker reads it when a cue is finished.
  paused_ = paused;
  mix_->set_paused(paused);
}

}  // namespace platform
