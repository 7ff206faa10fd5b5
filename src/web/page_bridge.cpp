/*
 * Forwards requests from C++ to functions on the page's Module object, checking with typeof first
 * so that a page may leave them out. Strings cross as pointers that the JavaScript decodes during
 * the call, and yes-or-no answers come back as 1 or 0.
 */
#include "web/page_bridge.h"

#include <emscripten.h>

namespace {

// A missing storeFile answers 1, so a page that keeps nothing doesn't look like one that refused
// the write. A null text stays null, which asks for removal; an empty text is a non-null pointer
// and is stored as ''.
EM_JS(int, js_store_file, (const char* name, const char* text), {
  if (typeof Module.storeFile != 'function') return 1;
  return Module.storeFile(UTF8ToString(name), text ? UTF8ToString(text) : null) ? 1 : 0;
});

EM_JS(int, js_append_file, (const char* name, const char* text), {
  if (typeof Module.appendFile != 'function') return 1;
  return Module.appendFile(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
});

EM_JS(int, js_can_share, (),
      { return typeof Module.canShare == 'function' && Module.canShare() ? 1 : 0; });

EM_JS(void, js_share, (const char* title, const char* subject, const char* body), {
  if (typeof Module.share == 'function')
    Module.share(UTF8ToString(title), UTF8ToString(subject), UTF8ToString(body));
});

EM_JS(void, js_open_url, (const char* url), {
  if (typeof Module.openUrl == 'function') Module.openUrl(UTF8ToString(url));
});

EM_JS(void, js_quit, (), {
  if (typeof Module.quit == 'function') Module.quit();
});

}  // namespace

namespace web {

bool PageMirror::store(const std::string& file, const std::string* text) {
  return js_store_file(file.c_str(), text == nullptr ? nullptr : text->c_str()) != 0;
}

bool PageMirror::append(const std::string& file, const std::string& text) {
  return js_append_file(file.c_str(), text.c_str()) != 0;
}

bool PageSystem::has_share() const {
  return js_can_share() != 0;
}

void PageSystem::share(const std::string& title, const std::string& subject,
                       const std::string& body) {
  js_share(title.c_str(), subject.c_str(), body.c_str());
}

void PageSystem::open_url(const std::string& url) {
  js_open_url(url.c_str());
}

void PageSystem::quit() {
  js_quit();
}

}  // namespace web
