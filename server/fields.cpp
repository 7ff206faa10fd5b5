/*
 * Reads and checks what requests carry: JSON bodies and their members, display names, scores and
 * the limit of a board. Each reader gives the value or a refusal, 400 for a wrong form or type and
 * 422 for a value of the right type that is not accepted. read_object comes first, because the
 * member readers use at(), which throws when the member is absent. A display name is decoded,
 * searched for hidden characters, composed and then measured, and the composed form is what the
 * caller gets.
 */
#include "server/fields.h"

#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace server {

namespace {

Refusal bad_request(std::string error) {
  return Refusal{400, std::move(error)};
}
Refusal unprocessable(std::string error) {
  return Refusal{422, std::move(error)};
}

// The code points of `text`, or nothing when it is not well-formed UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::vector<utf8proc_int32_t>> decode_utf8(std::string_view text) {
  std::vector<utf8proc_int32_t> points;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    utf8proc_int32_t point = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &point);
    // A negative length marks malformed bytes. Zero is refused too, as the loop would otherwise
    // never advance.
    if (length <= 0) return std::nullopt;
    points.push_back(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

bool is_bidi_control(utf8proc_int32_t point) {
  return (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

// What shows nothing by itself: spaces, format characters such as the zero
// widths, marks that only sit on another character, fillers.
bool is_invisible(utf8proc_int32_t point) {
  // The categories do not cover everything blank: the Hangul filler U+3164 counts as a letter, and
  // only its ignorable property gives it away.
  switch (utf8proc_category(point)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
      return true;
    default:
      return utf8proc_get_property(point)->ignorable;
  }
}

// Why a decoded name cannot be shown as it is, if it cannot.
std::optional<std::string> hidden_fault(const std::vector<utf8proc_int32_t>& points) {
  // The first fault found is the one reported. Other format characters, such as the zero width
  // joiner inside emoji, pass here and matter only if the whole name is invisible.
  for (utf8proc_int32_t point : points) {
    if (utf8proc_category(point) == UTF8PROC_CATEGORY_CC)
      return "the display name holds a control character";
    if (point == 0xFEFF) return "the display name holds a byte-order mark";
    if (point == 0x2028 || point == 0x2029)
      return "the display name holds a line or paragraph separator";
    if (is_bidi_control(point))
      return "the display name holds a bidirectional override, embedding or isolate";
  }
  return std::nullopt;
}

// Composes to NFC, so "e" followed by U+0301 becomes the single code point U+00E9 and both
// spellings end as the same bytes.
std::string nfc_of(std::string_view text) {
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // Only allocation fails on text decoded already.
  if (length < 0) throw std::bad_alloc();
  // utf8proc allocates the buffer with malloc and leaves it to the caller, so it is copied first
  // and then released with free.
  std::string out(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
  std::free(mapped);
  return out;
}

// Unlike is_invisible, this takes in spacing marks (MC): they have a width of their own but still
// pile up on a character.
bool is_mark(utf8proc_int32_t point) {
  const utf8proc_category_t category = utf8proc_category(point);
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
         category == UTF8PROC_CATEGORY_ME;
}

// The characters a reader counts, and the most marks on one of them.
struct Graphemes {
  int count = 0;
  int most_marks = 0;
};

Graphemes graphemes_in(const std::vector<utf8proc_int32_t>& points) {
  Graphemes graphemes;
  int marks = 0;
  // The break state carries over from pair to pair, which flags and joined emoji need, so every
  // neighbouring pair must be passed in order.
  utf8proc_int32_t state = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    // The first code point opens a character by itself; testing i first also keeps points[i - 1]
    // in range.
    if (i == 0 || utf8proc_grapheme_break_stateful(points[i - 1], points[i], &state)) {
      ++graphemes.count;
      marks = 0;
    }
    if (is_mark(points[i])) graphemes.most_marks = std::max(graphemes.most_marks, ++marks);
  }
  return graphemes;
}

}  // namespace

std::variant<nlohmann::json, Refusal> read_object(std::string_view body,
                                                  std::initializer_list<const char*> members) {
  // No callback and no exceptions: a syntax error gives a discarded value, tested next.
  nlohmann::json object = nlohmann::json::parse(body, nullptr, false);
  if (object.is_discarded()) return bad_request("the body is not JSON");
  if (!object.is_object()) return bad_request("the body is not a JSON object");
  // Members must match the list exactly. An extra one is refused here and a missing one below, so
  // at() finds each listed name afterwards.
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* member : members) known = known || key == member;
    if (!known) return bad_request("unknown member \"" + key + "\"");
  }
  for (const char* member : members) {
    if (!object.contains(member))
      return bad_request(std::string("missing member \"") + member + "\"");
  }
  return object;
}

std::variant<std::string, Refusal> string_member(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = object.at(name);
  if (!value.is_string()) return bad_request(std::string("\"") + name + "\" must be a string");
  return value.get<std::string>();
}

std::variant<long long, Refusal> integer_member(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = object.at(name);
  // The library holds non-negative integers as unsigned, and is_number_integer is true for them
  // too, so this test must come first or a value past the signed maximum would wrap. A number
  // written as 5.0 is a float and is refused as not whole.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() >
        static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
      return unprocessable(std::string("\"") + name + "\" is out of range");
    return static_cast<long long>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) return value.get<long long>();
  return bad_request(std::string("\"") + name + "\" must be a whole number");
}

std::variant<std::string, Refusal> display_name_of(std::string_view name) {
  const std::optional<std::vector<utf8proc_int32_t>> points = decode_utf8(name);
  if (!points) return unprocessable("the display name is not valid UTF-8");
  if (auto fault = hidden_fault(*points)) return unprocessable(std::move(*fault));
  std::string nfc = nfc_of(name);
  // The composed text is well-formed UTF-8, so the optional holds a value.
  const std::vector<utf8proc_int32_t> composed = *decode_utf8(nfc);
  const Graphemes graphemes = graphemes_in(composed);
  // Length is counted in characters as read, not bytes or code points: a joined family emoji is
  // one. An empty name counts 0 and is refused here.
  if (graphemes.count < 1 || graphemes.count > kMaxDisplayNameLength)
    return unprocessable("the display name must have 1 to 24 characters");
  // Marks are counted after composing, so an accent absorbed into its letter is not one of them.
  if (graphemes.most_marks > kMaxMarksOnACharacter)
    return unprocessable("the display name stacks too many marks on one character");
  if (std::all_of(composed.begin(), composed.end(), is_invisible))
    return unprocessable("the display name has nothing visible in it");
  return nfc;
}

std::optional<Refusal> check_score(long long score) {
  // Both ends are allowed. The message spells out the upper bound, so it has to change along with
  // kMaxScore.
  if (score < 0 || score > kMaxScore)
    return unprocessable("the score must be a whole number from 0 to 9999999999999");
  return std::nullopt;
}

std::variant<int, Refusal> top_limit(const std::optional<std::string>& param) {
  constexpr int kDefaultTop = 10;
  constexpr int kMaxTop = 100;
  // A missing parameter means the default, while one present but empty is refused as no number.
  if (!param) return kDefaultTop;
  const std::string& text = *param;
  int limit = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
  if (error == std::errc::result_out_of_range) return Refusal{422, "limit must be from 1 to 100"};
  // from_chars stops at the first character it cannot use, so "12abc" parses as 12 and only the
  // end check refuses it. Leading spaces and a plus sign fail as well; "-5" parses and falls to
  // the range check below.
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return Refusal{400, "limit must be a whole number"};
  if (limit < 1 || limit > kMaxTop) return Refusal{422, "limit must be from 1 to 100"};
  return limit;
}

}  // namespace server
