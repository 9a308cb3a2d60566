#include "platform/runtime/recipe.h"

#include <cstdint>

namespace platform {
namespace {

// The longest program name or version a recipe names.
constexpr std::size_t kLongestName = 64;

bool is_space(char c) { return c == ' ' || c == '\t'; }
bool is_line_break(char c) { return c == '\n' || c == '\r'; }
bool is_control(char c) { return uint8_t(c) < 0x20 || c == 0x7F; }

bool is_name(std::string_view s) {
  if (s.empty() || s.size() > kLongestName) return false;
  for (char c : s)
    if (c <= ' ' || c >= 0x7F || c == '=') return false;
  return true;
}

// Whole numbers joined by dots, as the program's versions are: 1.0.0.
bool is_version(std::string_view s) {
  if (s.empty() || s.size() > kLongestName || s.front() == '.' || s.back() == '.') return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '.' && s[i - 1] == '.') return false;
    if (s[i] != '.' && (s[i] < '0' || s[i] > '9')) return false;
  }
  return true;
}

std::string answers_text(const std::vector<int16_t>& answers) {
  std::string out;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(answers[i]);
  }
  return out;
}

std::string keys_text(const std::vector<ScriptedKey>& keys) {
  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(keys[i].poll) + ":" + key_label(keys[i].key);
  }
  return out;
}

// The fields in their order, as name and value.
std::vector<std::pair<std::string, std::string>> fields(const Recipe& r) {
  std::vector<std::pair<std::string, std::string>> out;
  if (r.clock) out.emplace_back("clock", std::to_string(*r.clock));
  if (!r.exact) out.emplace_back("exact", "no");
  if (r.answers) out.emplace_back("answers", answers_text(*r.answers));
  if (!r.keys.empty()) out.emplace_back("keys", keys_text(r.keys));
  if (r.from) out.emplace_back("from", std::to_string(*r.from));
  if (r.stop) out.emplace_back("stop", std::to_string(*r.stop));
  return out;
}

std::string url_escaped(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : s) {
    const auto b = uint8_t(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                       b == '-' || b == '_' || b == '.' || b == '~' || b == ',' || b == ':';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

bool field(std::string_view name, std::string_view value, Recipe& r, std::string& error) {
  if (name == "clock") {
    const auto n = whole_number(value, uint64_t(INT64_MAX));
    if (!n) return error = "its clock is not a whole number of seconds up to 2^63-1", false;
    r.clock = int64_t(*n);
  } else if (name == "exact") {
    if (value != "no") return error = "exact= can only be no", false;
    r.exact = false;
  } else if (name == "answers") {
    r.answers = parse_answers(value);
    if (!r.answers || value.find(' ') != std::string_view::npos)
      return error = "its answers are not whole numbers from -32768 to 32767", false;
  } else if (name == "keys") {
    if (value.empty() || !parse_key_script(value, r.keys))
      return error = "its keys are not a key script N:K,...", false;
    for (std::size_t i = 1; i < r.keys.size(); ++i)
      if (r.keys[i].poll < r.keys[i - 1].poll) return error = "its keys are out of order", false;
  } else if (name == "from") {
    const auto n = whole_number(value, UINT64_MAX / 2);
    if (!n) return error = "its from is not a whole number of draws", false;
    r.from = *n;
  } else if (name == "stop") {
    const auto n = whole_number(value, UINT64_MAX / 2);
    if (!n) return error = "its stop is not a whole number of draws", false;
    r.stop = *n;
  } else {
    return error = "it has a field this version does not know", false;
  }
  return true;
}

}  // namespace

bool Recipe::operator==(const Recipe& o) const { return recipe_text(*this) == recipe_text(o); }

std::string recipe_text(const Recipe& recipe) {
  std::string out = recipe.program + " " + recipe.version;
  for (const auto& [name, value] : fields(recipe)) out += " " + name + "=" + value;
  return out;
}

std::string recipe_query(const Recipe& recipe) {
  std::string out;
  for (const auto& [name, value] : fields(recipe))
    out += (out.empty() ? "" : "&") + name + "=" + url_escaped(value);
  return out;
}

bool parse_recipe(std::string_view text, Recipe& recipe, std::string& error) {
  // One line, with line breaks and white space around it only: what follows a line break
  // or a NUL byte is not quietly left out, whichever file the recipe came in.
  while (!text.empty() && (is_space(text.front()) || is_line_break(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && (is_space(text.back()) || is_line_break(text.back())))
    text.remove_suffix(1);
  for (char c : text) {
    if (is_line_break(c)) return error = "more than one line", false;
    if (is_control(c) && !is_space(c)) return error = "a control byte inside it", false;
  }
  Recipe r;
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < text.size();) {
    if (is_space(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !is_space(text[end])) ++end;
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  if (words.size() < 2 || !is_name(words[0]) || !is_name(words[1]))
    return error = "no program name and version", false;
  if (!is_version(words[1]))
    return error = "its version is not whole numbers joined by dots", false;
  r.program = words[0];
  r.version = words[1];
  std::vector<std::string_view> seen;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::size_t eq = words[i].find('=');
    if (eq == std::string_view::npos) return error = "a field without =", false;
    const std::string_view name = words[i].substr(0, eq);
    for (std::string_view s : seen)
      if (s == name) return error = "a field given twice", false;
    seen.push_back(name);
    if (!field(name, words[i].substr(eq + 1), r, error)) return false;
  }
  recipe = std::move(r);
  return true;
}

}  // namespace platform
