#pragma once
// The landscape's 45 x 45 heights, indexed as the program has them, field[kx][ky], but
// stored row by row of ky: a row of the magnet run, one ky for every kx, lies in consecutive
// floats, padded to a whole number of the widest lanes so that they load and store it whole.

#include <cstdint>

namespace land1 {

inline constexpr int kRow = 45;      // samples in a row, kx 0-44
inline constexpr int kLaneRow = 48;  // a row with its padding: 6 x 8 or 12 x 4 or 24 x 2 lanes

class HeightField {
 public:
  // One column kx of the field, indexed by ky.
  class Column {
   public:
    float& operator[](int ky) const { return base_[ky * kLaneRow]; }

   private:
    friend class HeightField;
    explicit Column(float* base) : base_(base) {}
    float* base_;
  };

  Column operator[](int kx) { return Column(&rows_[0][kx]); }
  float at(int kx, int ky) const { return rows_[ky][kx]; }

  // Row ky: the heights of kx 0-44, then the padding (whatever the lanes left there). Always
  // inlined: the rows built for wider instructions call it, and an out-of-line copy of theirs
  // (an unoptimised build makes one) could be the one the linker keeps for every caller.
  [[gnu::always_inline]] float* row(int ky) { return rows_[ky]; }

  // Every height and the padding to 0.
  void erase() {
    for (auto& r : rows_)
      for (float& v : r) v = 0.0f;
  }

 private:
  alignas(64) float rows_[kRow][kLaneRow] = {};
};

}  // namespace land1
