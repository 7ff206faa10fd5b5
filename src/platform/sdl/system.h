#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/log.h"
#include "platform/system.h"

namespace platform {

// Share copies the text to the clipboard and tells the player so; addresses
// open in the desktop's browser or mail program; quit ends the SDL loop.
class SdlSystem : public System {
 public:
  explicit SdlSystem(Log& log) : log_(log) {}

  bool has_share() const override { return true; }
  void share(const std::string& title, const std::string& subject,
             const std::string& body) override;
  void open_url(const std::string& url) override;
  void quit() override;

  // Shows a short notice to the player; unset, the notice goes to the log.
  std::function<void(const std::string&)> notice;

 private:
  Log& log_;
};

// The app's private data folder, made if missing: SDL's preference path for
// the app "blockrise" with no organisation folder (on Linux
// ~/.local/share/blockrise/). Empty, with a log line, when there is none.
std::filesystem::path sdl_data_dir(Log& log);

}  // namespace platform
