#include "platform/display/web/url_query.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/setting_names.h"
#include "platform/runtime/title.h"

namespace platform::web {
namespace {

constexpr std::string_view kPrefix = "LAND1_";

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%00" stays as it is: a value goes on as a C string, which a NUL would cut short, and an
// environment variable cannot hold one either; a setting then refuses the value whole.
std::string decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 &&
               hex_digit(s[i + 2]) >= 0 && (s[i + 1] != '0' || s[i + 2] != '0')) {
      out += char(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Names that open a device instead of a file on some system, whatever the extension.
bool device_name(std::string_view name) {
  std::string stem = lower(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"})
    if (stem == device) return true;
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
         stem[3] >= '0' && stem[3] <= '9';
}

bool ends_in_gif(std::string_view name) {
  return name.size() > 4 && lower(name.substr(name.size() - 4)) == ".gif";  // a name before it
}

}  // namespace

std::map<std::string, std::string> parse_query(std::string_view query) {
  std::map<std::string, std::string> out;
  if (!query.empty() && query[0] == '?') query.remove_prefix(1);
  while (!query.empty()) {
    std::size_t end = query.find('&');
    const std::string_view item = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    std::string name = decode(item.substr(0, eq));
    std::string value = eq == std::string_view::npos ? std::string() : decode(item.substr(eq + 1));
    out[std::move(name)] = std::move(value);
  }
  return out;
}

std::vector<std::string> unknown_key_notes(const std::map<std::string, std::string>& query) {
  // The page's script reads these itself; exact=no is the recipe's word that the run's clock
  // was not fixed, which a replay's link carries along.
  std::vector<std::string> known = {"embed", "controls", "exact"};
  for (const std::string& variable : platform_setting_names()) {
    if (variable == "LAND1_SCREENSHOT") continue;
    known.push_back(lower(std::string_view(variable).substr(kPrefix.size())));
  }
  std::vector<std::string> notes;
  for (const auto& [name, value] : query)
    if (std::find(known.begin(), known.end(), name) == known.end())
      notes.push_back(not_a_setting(printable_value(name), nearest_name(name, known),
                                    "one of the page's settings"));
  return notes;
}

const char* query_value(const std::map<std::string, std::string>& query, const char* variable) {
  const std::string_view v(variable);
  if (v.substr(0, kPrefix.size()) != kPrefix || v == "LAND1_SCREENSHOT") return nullptr;
  const auto it = query.find(lower(v.substr(kPrefix.size())));
  return it == query.end() ? nullptr : it->second.c_str();
}

std::string page_settings_refusal(const Settings& settings) {
  const std::string& name = settings.record;
  if (name.empty()) return {};
  const bool plain = name.size() <= 255 && name.find_first_of("/\\") == std::string::npos &&
                     without_controls(name) == name && !device_name(name) && ends_in_gif(name);
  if (plain) return {};
  return "LAND1_RECORD=" + printable_value(name) +
         ": not usable; LAND1_RECORD accepts a file name ending in .gif (no folder, no control "
         "character, no device name such as nul)";
}

}  // namespace platform::web
