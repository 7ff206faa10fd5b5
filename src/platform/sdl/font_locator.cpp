/*
 * Asks fontconfig for a sans-serif file in each weight, keeps an answer only if it is a file on
 * disk, then tries a fixed path and lastly the other weight.
 */
#include "platform/sdl/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string match(FcConfig* config, const char* pattern_text) {
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
  if (pattern == nullptr) return file;
  // Both substitutions must precede the match: the first applies the configuration's rules, such
  // as aliases for "sans-serif", and the second fills in properties still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* found = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
      // The path belongs to `found`, so it is copied before that pattern is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pattern);
  return file;
}

// Passing `ec` makes a failed lookup count as false instead of throwing.
bool readable(const std::string& file) {
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::string choose(const std::string& matched, const char* fallback) {
  if (readable(matched)) return matched;
  if (readable(fallback)) return fallback;
  return {};
}

}  // namespace

FontFiles locate_fonts(Log& log) {
  std::string regular;
  std::string bold;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    regular = match(config, "sans-serif");
    bold = match(config, "sans-serif:bold");
    FcConfigDestroy(config);
  }
  FontFiles files;
  files.regular = choose(regular, kFallbackRegular);
  files.bold = choose(bold, kFallbackBold);
  // One face stands in for the other rather than no text at all.
  if (files.bold.empty()) files.bold = files.regular;
  if (files.regular.empty()) files.regular = files.bold;
  // After the two swaps, an empty regular means bold is empty too.
  if (files.regular.empty()) log.line("Font: no sans-serif font found; text will not be drawn");
  return files;
}

}  // namespace platform
