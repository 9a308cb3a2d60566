#include "platform/runtime/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/console/cp437.h"

namespace platform {

// Decimal digits only, no sign; leading zeros change nothing.
std::optional<uint64_t> whole_number(std::string_view s, uint64_t limit) {
  if (s.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = uint64_t(c - '0');
    if (d > limit || v > (limit - d) / 10) return std::nullopt;  // no wrap below a digit
    v = v * 10 + d;
  }
  return v;
}

namespace {

// Names in any case (ESC, Esc); a single character stands for itself, case and all.
bool same_name(std::string_view a, std::string_view name) {
  return a.size() == name.size() &&
         std::equal(a.begin(), a.end(), name.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? char(x - 'A' + 'a') : x) == y;
         });
}

std::optional<uint8_t> key_name(std::string_view k) {
  if (k.size() == 1) return uint8_t(k[0]);
  if (same_name(k, "esc")) return 27;
  if (same_name(k, "enter")) return 13;
  if (same_name(k, "space")) return 32;
  if (same_name(k, "comma")) return ',';
  // Any byte by its value: 0x1b, 0x00.
  const auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  if (k.size() == 4 && k[0] == '0' && k[1] == 'x' && hex(k[2]) >= 0 && hex(k[3]) >= 0)
    return uint8_t(hex(k[2]) * 16 + hex(k[3]));
  // One non-ASCII character, typed as UTF-8, stands for its code page 437 byte.
  char32_t cp = 0;
  std::size_t used = 0;
  if (!decode_utf8(k, cp, used) || used != k.size()) return std::nullopt;
  return cp437_from_unicode(cp);
}

}  // namespace

bool parse_key_script(std::string_view s, std::vector<ScriptedKey>& out) {
  if (s.empty()) return true;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find(',', start);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view item = s.substr(start, end - start);
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return false;
    const auto poll = whole_number(item.substr(0, colon), UINT64_MAX / 2);
    const auto key = key_name(item.substr(colon + 1));
    if (!poll || *poll == 0 || !key) return false;
    out.push_back({*poll, *key});
    start = end + 1;
    if (end == s.size()) break;
  }
  return true;
}

std::string key_label(uint8_t key) {
  switch (key) {
    case 27:
      return "esc";
    case 13:
      return "enter";
    case ' ':
      return "space";
    case ',':
      return "comma";
    default:
      break;
  }
  if (key > ' ' && key < 0x7F) return std::string(1, char(key));
  static constexpr char kHex[] = "0123456789abcdef";
  return std::string("0x") + kHex[key >> 4] + kHex[key & 15];
}

namespace {

bool parse_keys(std::string_view s, std::vector<ScriptedKey>& out) {
  if (!parse_key_script(s, out)) return false;
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.poll < b.poll; });
  return true;
}

std::string bad(const char* name, const char* value, const char* accepts) {
  return std::string(name) + "=" + printable_value(value) + ": not usable; " + name + " accepts " +
         accepts;
}

// Two paths for one file: the same names once made absolute and tidied, or one file already.
bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  const auto tidy = [&](const std::string& p) {
    return std::filesystem::absolute(p, error).lexically_normal();
  };
  if (tidy(a) == tidy(b)) return true;
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

std::optional<std::vector<int16_t>> parse_answers(std::string_view text) {
  std::vector<int16_t> out;
  std::size_t i = 0;
  const auto separator = [&](std::size_t at) {
    return at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t');
  };
  while (true) {
    while (separator(i)) ++i;
    if (i == text.size()) return out;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    std::size_t end = i;
    while (end < text.size() && !separator(end)) ++end;
    const auto n = whole_number(text.substr(i, end - i), negative ? 32768 : 32767);
    if (!n) return std::nullopt;
    out.push_back(int16_t(negative ? -int64_t(*n) : int64_t(*n)));
    i = end;
  }
}

std::string printable_value(std::string_view value, std::size_t limit) {
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < value.size(); ++i, ++shown) {
    if (shown == limit) return out + "...";
    const auto c = uint8_t(value[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += char(c);
      continue;
    }
    // Whole UTF-8 characters stay readable; control bytes and broken ones are escaped.
    char32_t cp = 0;
    std::size_t used = 0;
    if (c >= 0x80 && decode_utf8(value.substr(i), cp, used) && used > 1 && cp >= 0xA0) {
      out.append(value.substr(i, used));
      i += used - 1;
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  return out;
}

std::string spoken_list(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

ParsedSettings parse_settings(const Environment& getenv, const std::vector<std::string>& displays) {
  ParsedSettings r;
  Settings& s = r.settings;
  if (const char* v = getenv("LAND1_VIDEO")) {
    if (std::find(displays.begin(), displays.end(), v) == displays.end())
      return r.error = bad("LAND1_VIDEO", v, spoken_list(displays).c_str()), r;
    s.video = v;
  }
  if (const char* v = getenv("LAND1_SPEED")) {
    s.speed_given = true;
    if (std::string_view(v) != "max") {
      const auto n = whole_number(v, 1'000'000'000'000ULL);
      if (!n || *n == 0)
        return r.error = bad("LAND1_SPEED", v, "max or a whole number of pixels per second from 1"),
               r;
      s.speed = *n;
    }
  }
  if (const char* v = getenv("LAND1_CLOCK")) {
    const auto n = whole_number(v, uint64_t(INT64_MAX));
    if (!n) return r.error = bad("LAND1_CLOCK", v, "a whole number of seconds"), r;
    s.clock = int64_t(*n);
  }
  if (const char* v = getenv("LAND1_KEYS")) {
    s.keys_given = true;
    if (!parse_keys(v, s.keys))
      return r.error = bad("LAND1_KEYS", v,
                           "a key script N:K,N:K,... with N a poll number from 1 and K one "
                           "character or esc, enter, space, comma"),
             r;
  }
  if (const char* v = getenv("LAND1_SCREENSHOT")) {
    if (*v == '\0') return r.error = bad("LAND1_SCREENSHOT", v, "a file path"), r;
    s.screenshot = v;
  }
  if (const char* v = getenv("LAND1_SCALE")) {
    const auto n = whole_number(v, 64);
    if (!n || *n == 0) return r.error = bad("LAND1_SCALE", v, "a whole number from 1 to 64"), r;
    s.scale = int(*n);
  }
  if (const char* v = getenv("LAND1_ASPECT")) {
    const std::string_view a = v;
    if (a != "4:3" && a != "square") return r.error = bad("LAND1_ASPECT", v, "4:3 or square"), r;
    s.square_pixels = a == "square";
  }
  if (const char* v = getenv("LAND1_TERMINAL")) {
    const std::string_view t = v;
    if (t != "auto" && t != "kitty" && t != "sixel" && t != "cells")
      return r.error = bad("LAND1_TERMINAL", v, "auto, kitty, sixel or cells"), r;
    if (t != "auto") s.terminal_pictures = v;
  }
  if (const char* v = getenv("LAND1_RECORD")) {
    if (*v == '\0') return r.error = bad("LAND1_RECORD", v, "a file path"), r;
    s.record = v;
  }
  if (const char* v = getenv("LAND1_CAPTURE_SCALE")) {
    // Larger pictures would take more memory than a picture is worth.
    const auto n = std::string_view(v) == "exact" ? std::optional<uint64_t>(0) : whole_number(v, 8);
    if (!n || (*n == 0 && std::string_view(v) != "exact"))
      return r.error = bad("LAND1_CAPTURE_SCALE", v, "exact or a whole number from 1 to 8"), r;
    s.capture_scale = int(*n);
  }
  if (const char* v = getenv("LAND1_ANSWERS")) {
    s.answers = parse_answers(v);
    if (!s.answers)
      return r.error = bad("LAND1_ANSWERS", v,
                           "whole numbers from -32768 to 32767 separated by spaces or commas"),
             r;
  }
  if (const char* v = getenv("LAND1_STOP")) {
    const auto n = whole_number(v, UINT64_MAX / 2);
    if (!n) return r.error = bad("LAND1_STOP", v, "a whole number of the program's draws"), r;
    s.stop = *n;
  }
  if (const char* v = getenv("LAND1_FROM")) {
    const auto n = whole_number(v, UINT64_MAX / 2);
    if (!n) return r.error = bad("LAND1_FROM", v, "a whole number of the program's draws"), r;
    s.from = *n;
  }
  if (s.from && s.stop && *s.from > *s.stop)
    return r.error = "LAND1_FROM=" + std::to_string(*s.from) +
                     ": after LAND1_STOP=" + std::to_string(*s.stop) +
                     "; the moment shown first comes before the stop",
           r;
  if (const char* v = getenv("LAND1_REPLAY")) {
    if (*v == '\0') return r.error = bad("LAND1_REPLAY", v, "a file path"), r;
    s.replay = v;
  }
  // One file cannot hold both: the last written would silently replace the other.
  if (!s.screenshot.empty() && same_file(s.screenshot, s.record))
    return r.error = "LAND1_SCREENSHOT and LAND1_RECORD name the same file " +
                     printable_value(s.record, kShownPathLength) + "; give each its own",
           r;
  return r;
}

}  // namespace platform
