#pragma once
// The animation's global colour table as it fills: each colour the frames need gets the next
// free entry once and keeps it, so that frames drawn with the same colours share one table.
// A table that cannot be filled in later (the file cannot seek) is fixed from the start.

#include <cstdint>
#include <unordered_map>

#include "platform/recorder/gif_encoder.h"

namespace platform {

// 0xRRGGBB, 8 bits a level.
using Rgb = uint32_t;

class GlobalColors {
 public:
  // An empty table that fills as colours are added.
  void start_empty();
  // `table` as it is, nothing added later (the first index wins for a colour listed twice).
  void start_fixed(const GifPalette& table);

  // The entry holding `color`, or -1.
  int find(Rgb color) const;
  // The entry holding `color`, given the next free one if it had none; -1 when full.
  int add(Rgb color);
  // Entries that add() may still give.
  int free_entries() const { return fixed_ ? 0 : 256 - used_; }
  // The entries in use, from 0.
  int used() const { return used_; }

  // The whole table: unused entries black.
  const GifPalette& table() const { return table_; }

 private:
  GifPalette table_{};
  std::unordered_map<Rgb, uint8_t> index_;
  int used_ = 0;
  bool fixed_ = false;
};

}  // namespace platform
