#include "platform/runtime/setting_names.h"

#include <algorithm>
#include <cstddef>

#include "platform/runtime/settings.h"

namespace platform {
namespace {

constexpr std::string_view kPrefix = "LAND1_";

// Read by LAND1 itself, not the platform: the magnet run's lanes.
const std::vector<std::string> kProgramNames = {"LAND1_LANES"};
// The project's own build and test tools read these; the program leaves them to them.
const std::vector<std::string> kToolNames = {"LAND1_CACHE", "LAND1_CHROMIUM",
                                             "LAND1_KEEP_TEST_FILES", "LAND1_PROGRAM",
                                             "LAND1_UPDATE_GOLDEN"};

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Edits from `a` to `b`, case ignored, with a swap of neighbours one edit.
std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = upper(a[i - 1]) == upper(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && upper(a[i - 1]) == upper(b[j - 2]) &&
          upper(a[i - 2]) == upper(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

bool begins_with(std::string_view s, std::string_view start) {
  return s.size() >= start.size() && distance(s.substr(0, start.size()), start) == 0;
}

std::string_view without_prefix(std::string_view name) {
  return begins_with(name, kPrefix) ? name.substr(kPrefix.size()) : name;
}

}  // namespace

const std::vector<std::string>& platform_setting_names() {
  // The settings' own reader says which names it asks for: nothing to keep in step by hand.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> asked;
    parse_settings(
        [&](const char* name) -> const char* {
          asked.emplace_back(name);
          return nullptr;
        },
        {});
    return asked;
  }();
  return names;
}

std::string nearest_name(std::string_view name, const std::vector<std::string>& known) {
  // Compared without the prefix, which every name shares.
  const std::string_view n = without_prefix(name);
  if (n.empty()) return {};
  std::string best;
  std::size_t best_distance = SIZE_MAX;
  for (const std::string& k : known) {
    const std::string_view m = without_prefix(k);
    // A slip is at most one edit in four letters, and never three.
    std::size_t d = distance(n, m);
    const std::size_t allowed = std::min<std::size_t>(2, std::max<std::size_t>(1, m.size() / 4));
    const bool part = std::min(n.size(), m.size()) >= 3 && (begins_with(n, m) || begins_with(m, n));
    if (d > allowed && !part) continue;
    if (part) d = std::min(d, allowed);
    if (d < best_distance) {
      best_distance = d;
      best = k;
    }
  }
  return best;
}

std::string not_a_setting(std::string_view shown, std::string_view nearest, std::string_view what) {
  std::string line = std::string(shown) + " is not " + std::string(what);
  if (!nearest.empty()) line += "; did you mean " + std::string(nearest) + "?";
  return line;
}

std::vector<std::string> unknown_variable_notes(const char* const* environment) {
  std::vector<std::string> known = platform_setting_names();
  known.insert(known.end(), kProgramNames.begin(), kProgramNames.end());
  std::vector<std::string> notes;
  for (; environment && *environment; ++environment) {
    const std::string_view entry = *environment;
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name.substr(0, kPrefix.size()) != kPrefix) continue;
    const auto is = [&](const std::string& k) { return k == name; };
    if (std::any_of(known.begin(), known.end(), is) ||
        std::any_of(kToolNames.begin(), kToolNames.end(), is))
      continue;
    const std::string nearest = nearest_name(name, known);
    notes.push_back(not_a_setting(printable_value(name), nearest) +
                    (nearest.empty() ? " (land1 --help lists them)" : ""));
  }
  return notes;
}

}  // namespace platform
