#pragma once

#include <string>

namespace platform {

// Share sheet, address opener and ending the app.
class System {
 public:
  virtual ~System() = default;
  virtual bool has_share() const = 0;
  virtual void share(const std::string& title, const std::string& subject,
                     const std::string& body) = 0;
  virtual void open_url(const std::string& url) = 0;
  virtual void quit() = 0;
};

}  // namespace platform
