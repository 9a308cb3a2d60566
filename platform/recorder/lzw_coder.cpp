#include "platform/recorder/lzw_coder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace platform {
namespace {

constexpr int kMaxCode = 4095;  // the largest code in 12 bits; at it the table starts over

// The table: a string (a known code followed by one index) to its code, open addressing in a
// power-of-two array four times as big as the codes, so that a probe rarely looks past one
// slot. The keys' bits are mixed first: strings of one index made one after the other have
// neighbouring keys, which would otherwise fill neighbouring slots.
class StringTable {
 public:
  void clear() { slots_.fill(kEmpty); }

  // The code of the string `key` (key_of()), or -1.
  int find(uint32_t key) const {
    for (uint32_t at = slot_of(key);; at = (at + 1) & kMask) {
      const uint32_t slot = slots_[at];
      if (slot == kEmpty) return -1;
      if (slot >> 12 == key) return int(slot & 0xFFF);
    }
  }

  void insert(uint32_t key, int code) {
    uint32_t at = slot_of(key);
    while (slots_[at] != kEmpty) at = (at + 1) & kMask;
    slots_[at] = key << 12 | uint32_t(code);
  }

  static uint32_t key_of(int prefix, uint8_t index) { return uint32_t(prefix) << 8 | index; }

 private:
  static constexpr uint32_t kBits = 14, kMask = (1u << kBits) - 1;
  // A key is at most 4094 << 8 | 255, so no slot holding one is all ones.
  static constexpr uint32_t kEmpty = UINT32_MAX;

  static uint32_t slot_of(uint32_t key) {
    return uint32_t((uint64_t(key) * 0x9E3779B97F4A7C15u) >> (64 - kBits));
  }

  std::array<uint32_t, 1u << kBits> slots_;
};

// Codes of a growing width packed from the low bit up, as GIF wants.
class BitPacker {
 public:
  explicit BitPacker(std::vector<uint8_t>& out) : out_(out) {}

  void put(uint32_t code, int width) {
    bits_ |= uint64_t(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      out_.push_back(uint8_t(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }

  void flush() {
    if (count_ > 0) out_.push_back(uint8_t(bits_));
    bits_ = 0;
    count_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t bits_ = 0;
  int count_ = 0;
};

// The strings of one index repeated (p, pp, ppp, ...), which a frame's long runs of one index
// are coded with: a run goes a stretch of known lengths at a time, not an index at a time.
class Runs {
 public:
  // Only the single indices below `indices`, as at the table's start.
  void restart(int indices) {
    for (int p = 0; p < indices; ++p) {
      chains_[p].assign(1, uint16_t(p));
      index_[p] = int16_t(p);
      length_[p] = 1;
    }
  }

  // Code `code` is `prefix` followed by `index`.
  void added(int prefix, uint8_t index, int code) {
    if (index_[prefix] == index && length_[prefix] == chains_[index].size()) {
      chains_[index].push_back(uint16_t(code));
      index_[code] = index;
      length_[code] = uint16_t(length_[prefix] + 1);
    } else {
      index_[code] = -1;
    }
  }

  // The index that `code`'s string repeats, or -1 if it is not one index repeated.
  int index_of(int code) const { return index_[code]; }
  // How many times it repeats it.
  std::size_t length_of(int code) const { return length_[code]; }
  // The codes of `index` repeated once, twice, ...: as many as are known.
  const std::vector<uint16_t>& chain(uint8_t index) const { return chains_[index]; }

 private:
  std::array<std::vector<uint16_t>, 256> chains_;
  std::array<int16_t, kMaxCode + 1> index_{};
  std::array<uint16_t, kMaxCode + 1> length_{};
};

// Where the run of `index` from `at` ends: the first position below `count` whose index
// differs, or `count`. Eight indices at a time.
std::size_t run_end(const uint8_t* indices, std::size_t at, std::size_t count, uint8_t index,
                    uint8_t mask) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kEach = 0x0101010101010101u;
    const uint64_t want = kEach * index, keep = kEach * mask;
    for (; at + 8 <= count; at += 8) {
      uint64_t word;
      std::memcpy(&word, indices + at, sizeof word);
      if (const uint64_t differ = (word & keep) ^ want; differ != 0)
        return at + std::size_t(std::countr_zero(differ) / 8);
    }
  }
  while (at < count && (indices[at] & mask) == index) ++at;
  return at;
}

}  // namespace

void lzw_code(const uint8_t* indices, std::size_t count, int code_bits, std::vector<uint8_t>& out) {
  code_bits = std::clamp(code_bits, 2, 8);
  const auto mask = uint8_t((1u << code_bits) - 1);
  const int clear_code = 1 << code_bits, end_code = clear_code + 1;
  // One set of tables per thread, not on the stack (80 KiB); cleared at every start.
  static thread_local StringTable table;
  static thread_local Runs runs;
  BitPacker bits(out);
  int next_code = 0;  // the code the next new string gets
  int width = 0;
  int limit = 0;  // the width grows once next_code reaches it
  const auto restart = [&] {
    table.clear();
    runs.restart(clear_code);
    next_code = end_code + 1;
    width = code_bits + 1;
    limit = 1 << width;
  };
  // The width grows after a code is written, not before, as giflib's encoder has it.
  const auto put = [&](int code) {
    bits.put(uint32_t(code), width);
    if (next_code >= limit && code <= kMaxCode) limit = 1 << ++width;
  };
  // After `prefix` was written because `index` did not follow it in the table: the string of
  // both gets the next code, or a full table starts over.
  const auto add = [&](int prefix, uint8_t index) {
    if (next_code >= kMaxCode) {
      put(clear_code);
      restart();
      return;
    }
    table.insert(StringTable::key_of(prefix, index), next_code);
    runs.added(prefix, index, next_code);
    ++next_code;
  };
  restart();
  put(clear_code);
  if (count > 0) {
    int current = indices[0] & mask;
    std::size_t i = 1;
    while (i < count) {
      const uint8_t index = indices[i] & mask;
      if (runs.index_of(current) == index) {
        // `current` is `index` repeated and the run goes on: along the known repeats as far
        // as the run reaches, the longest written, one more made, and again.
        const std::size_t end = run_end(indices, i, count, index, mask);
        std::size_t length = runs.length_of(current);
        for (;;) {
          const std::vector<uint16_t>& chain = runs.chain(index);
          const std::size_t step = std::min(end - i, chain.size() - length);
          i += step;
          length += step;
          current = chain[length - 1];
          if (i == end) break;
          put(current);
          add(current, index);
          current = index;
          length = 1;
          if (++i == end) break;
        }
        continue;
      }
      ++i;
      const int known = table.find(StringTable::key_of(current, index));
      if (known >= 0) {
        current = known;
        continue;
      }
      put(current);
      add(current, index);
      current = index;
    }
    put(current);
  }
  put(end_code);
  bits.flush();
}

}  // namespace platform
