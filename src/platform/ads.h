/*
 * Splits advertising into requests, made through Ads, and outcomes, reported through AdsListener.
 * Showing a rewarded advert returns nothing, so its result can only come back by the listener.
 */
#pragma once

#include <string>

namespace platform {

// Reports of the advertising service; they arrive on the main loop.
class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void on_rewarded(const std::string& currency, int amount) = 0;
  virtual void on_closed() = 0;
};

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void set_listener(AdsListener* listener) = 0;
  virtual void configure(bool is_real, const std::string& banner_id,
                         const std::string& rewarded_id) = 0;
  virtual void show_banner() = 0;
  virtual void hide_banner() = 0;
  virtual void load_rewarded() = 0;
  // Lets a caller ask before show_rewarded whether an advert is ready.
  virtual bool is_rewarded_loaded() const = 0;
  virtual void show_rewarded() = 0;
};

}  // namespace platform
