/*
 * Keeps a colour table and a hash map from colour to entry in step, so that lookups need no scan
 * and an entry, once given, stays put until the next start.
 */
#include "platform/recorder/global_colors.h"

namespace platform {

void GlobalColors::start_empty() {
  table_.fill(0);
  index_.clear();
  used_ = 0;
  fixed_ = false;
}

void GlobalColors::start_fixed(const GifPalette& table) {
  start_empty();
  table_ = table;
  // emplace() leaves an existing key alone: with one colour at entries 3 and 7, find() gives 3.
  for (std::size_t i = 0; i < 256; ++i)
    index_.emplace(Rgb(table[3 * i]) << 16 | Rgb(table[3 * i + 1]) << 8 | table[3 * i + 2],
                   uint8_t(i));
  used_ = 256;
  fixed_ = true;
}

int GlobalColors::find(Rgb color) const {
  const auto it = index_.find(color);
  return it == index_.end() ? -1 : it->second;
}

int GlobalColors::add(Rgb color) {
  if (const int at = find(color); at >= 0) return at;
  if (fixed_ || used_ >= 256) return -1;
  const auto at = std::size_t(used_++);
  index_.emplace(color, uint8_t(at));
  table_[3 * at] = uint8_t(color >> 16);
  table_[3 * at + 1] = uint8_t(color >> 8);
  table_[3 * at + 2] = uint8_t(color);
  return int(at);
}

}  // namespace platform
