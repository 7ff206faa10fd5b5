#pragma once

#include <string>

#include "platform/memory_storage.h"
#include "platform/system.h"

// What the core asks of the page, through functions the page puts on the
// module object: storeFile(name, textOrNull), appendFile(name, text),
// canShare(), share(title, subject, body), openUrl(url) and quit(). A page
// without one of them keeps files in memory only, cannot share, and opens
// and quits nothing. The page keeps a file's changes in the order they come.
namespace web {

class PageMirror : public platform::FileMirror {
 public:
  bool store(const std::string& file, const std::string* text) override;
  bool append(const std::string& file, const std::string& text) override;
};

class PageSystem : public platform::System {
 public:
  bool has_share() const override;
  void share(const std::string& title, const std::string& subject,
             const std::string& body) override;
  void open_url(const std::string& url) override;
  void quit() override;
};

}  // namespace web
