#include "platform/runtime/capture_names.h"

#include <sys/stat.h>

#include <cstdio>

namespace platform {
namespace {

constexpr int kLastNumber = 9999;
constexpr char kPrefix[] = "land1-";
constexpr std::size_t kNumberAt = sizeof kPrefix - 1, kDigits = 4;

std::optional<std::string> free_name_from(int first, const std::string& extension) {
  for (int n = first; n <= kLastNumber; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d.", kPrefix, n);
    const std::string path = name + extension;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return path;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> next_free_name(const std::string& extension) {
  return free_name_from(1, extension);
}

std::optional<std::string> free_name_after(const std::string& taken) {
  const std::size_t dot = kNumberAt + kDigits;
  if (taken.size() <= dot || taken.compare(0, kNumberAt, kPrefix) != 0 || taken[dot] != '.')
    return std::nullopt;
  int n = 0;
  for (std::size_t i = kNumberAt; i < dot; ++i) {
    if (taken[i] < '0' || taken[i] > '9') return std::nullopt;
    n = n * 10 + (taken[i] - '0');
  }
  return free_name_from(n + 1, taken.substr(dot + 1));
}

}  // namespace platform
