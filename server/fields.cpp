#include "server/fields.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace server {

namespace {

Refusal bad_request(std::string error) { return Refusal{400, std::move(error)}; }
Refusal unprocessable(std::string error) { return Refusal{422, std::move(error)}; }

// The code points of `text`, or nothing when it is not well-formed UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::vector<char32_t>> decode_utf8(std::string_view text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t point = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, point = lead & 0x07, least = 0x10000;
    } else {
      return std::nullopt;
    }
    if (text.size() - i <= static_cast<size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return std::nullopt;
    points.push_back(point);
    i += 1 + extra;
  }
  return points;
}

bool is_control(char32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }

}  // namespace

std::variant<nlohmann::json, Refusal> read_object(std::string_view body,
                                                  std::initializer_list<const char*> members) {
  nlohmann::json object = nlohmann::json::parse(body, nullptr, false);
  if (object.is_discarded()) return bad_request("the body is not JSON");
  if (!object.is_object()) return bad_request("the body is not a JSON object");
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* member : members) known = known || key == member;
    if (!known) return bad_request("unknown member \"" + key + "\"");
  }
  for (const char* member : members) {
    if (!object.contains(member)) return bad_request(std::string("missing member \"") + member + "\"");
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
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
      return unprocessable(std::string("\"") + name + "\" is out of range");
    return static_cast<long long>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) return value.get<long long>();
  return bad_request(std::string("\"") + name + "\" must be a whole number");
}

std::optional<Refusal> check_display_name(std::string_view name) {
  const std::optional<std::vector<char32_t>> points = decode_utf8(name);
  if (!points) return unprocessable("the display name is not valid UTF-8");
  if (points->empty() || points->size() > kMaxDisplayNameLength)
    return unprocessable("the display name must have 1 to 24 characters");
  for (char32_t point : *points) {
    if (is_control(point)) return unprocessable("the display name holds a control character");
  }
  return std::nullopt;
}

std::optional<Refusal> check_score(long long score) {
  if (score < 0 || score > kMaxScore)
    return unprocessable("the score must be a whole number from 0 to 9999999999999");
  return std::nullopt;
}

}  // namespace server
