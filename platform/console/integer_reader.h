#pragma once
/// @file
/// The integer reader of the console: numbers in the notation of integer constants.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

/// Reads integers the way a C++ stream reads an int in the notation of integer constants:
/// white space skipped (an empty line keeps waiting), an optional sign, then decimal digits,
/// or 0 and octal digits, or 0x / 0X and hex digits. A 0 followed by anything else is 0 and
/// leaves that character. Accumulated in 32 bits; the low 16 bits are stored. Reading stops
/// at the first character that does not belong to the number and leaves it for the next read.
/// When no number can be read, the reader stays failed: every later read fails at once.
class IntegerReader {
 public:
  /// Appends more input to the string; false at the end of input.
  using Refill = std::function<bool(std::string&)>;

  /// A reader that takes its input from `refill`.
  explicit IntegerReader(Refill refill) : refill_(std::move(refill)) {}

  /// Reads the next integer into `value`; false (value unchanged) when none can be read.
  bool read(int16_t& value);
  /// Whether a read has failed: every later one fails at once.
  bool failed() const { return failed_; }

 private:
  int peek(std::size_t ahead);  ///< the byte `ahead` past the read position, or -1 at the end
  void take(std::size_t count) { pos_ += count; }

  Refill refill_;
  std::string pending_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  bool at_end_ = false;
};

}  // namespace platform
