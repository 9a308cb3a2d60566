// The page's address query: pairs written the way a page encodes them come back as they were
// (a NUL as the %00 it was written as); a setting is read only from its own short name; an
// unusable one is refused in one printable line.

#include <cctype>
#include <map>
#include <string>

#include "platform/display/web/url_query.h"
#include "platform/runtime/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const char* const kVariables[] = {"LAND1_VIDEO",   "LAND1_SPEED",      "LAND1_CLOCK",
                                  "LAND1_KEYS",    "LAND1_SCREENSHOT", "LAND1_SCALE",
                                  "LAND1_ASPECT",  "LAND1_RECORD",     "LAND1_CAPTURE_SCALE",
                                  "LAND1_ANSWERS", "LAND1_STOP",       "LAND1_REPLAY"};

// Every byte but the unreserved ones as %XX, as a page's encodeURIComponent does.
std::string encoded(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : s) {
    const auto b = uint8_t(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string with_nul_as_written(std::string s) {
  for (std::size_t at = 0; (at = s.find('\0', at)) != std::string::npos; at += 3)
    s.replace(at, 1, "%00");
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  land1_fuzz::Input in(data, size);
  const bool as_text = in.byte() & 1;
  const std::string rest = in.rest();
  std::map<std::string, std::string> query;
  if (as_text) {
    // Any text as the page's address gives it.
    query = platform::web::parse_query(rest);
  } else {
    // Pairs cut from the input at the bytes 0x01 (between pairs) and 0x02 (name from value).
    std::map<std::string, std::string> given;
    std::string text = "?";
    for (std::size_t at = 0; at < rest.size();) {
      std::size_t end = rest.find('\x01', at);
      if (end == std::string::npos) end = rest.size();
      const std::string pair = rest.substr(at, end - at);
      at = end + 1;
      const std::size_t cut = pair.find('\x02');
      const std::string name = pair.substr(0, cut);
      const std::string value = cut == std::string::npos ? "" : pair.substr(cut + 1);
      if (name.empty()) continue;
      given[with_nul_as_written(name)] = with_nul_as_written(value);
      text += encoded(name) + "=" + encoded(value) + "&";
    }
    query = platform::web::parse_query(text);
    LAND1_FUZZ_CHECK(query == given, "a pair did not come back as given from %s", text.c_str());
  }
  // A setting comes only from its own short name, and never the screenshot's.
  for (const char* variable : kVariables) {
    const char* value = platform::web::query_value(query, variable);
    std::string name = std::string(variable).substr(6);
    for (char& c : name) c = char(std::tolower(uint8_t(c)));
    const auto it = query.find(name);
    if (std::string(variable) == "LAND1_SCREENSHOT" || it == query.end())
      LAND1_FUZZ_CHECK(value == nullptr, "%s read from a name the page does not take", variable);
    else
      LAND1_FUZZ_CHECK(value == it->second.c_str(), "%s not read from %s", variable, name.c_str());
  }
  const platform::ParsedSettings r = platform::parse_settings(
      [&](const char* variable) { return platform::web::query_value(query, variable); }, {"web"});
  for (const char c : r.error)
    LAND1_FUZZ_CHECK(uint8_t(c) >= 0x20 && c != 0x7f, "control byte %d in the error", c);
  return 0;
}
