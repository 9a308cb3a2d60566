/*
 * Parses integers from text that a refill callback supplies piece by piece. read looks ahead with
 * peek, which refills on demand, and consumes with take, so a number may span two refills.
 */
#include "platform/console/integer_reader.h"

namespace platform {
namespace {

int digit_value(int c, int base) {
  int v = 99;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

int IntegerReader::peek(std::size_t ahead) {
  while (pos_ + ahead >= pending_.size()) {
    if (at_end_) return -1;
    // Drop what was read before asking for more, so the buffer stays a line or so long.
    pending_.erase(0, pos_);
    pos_ = 0;
    // The loop tests the size again before the end flag, so bytes appended by a refill that
    // returns false are still used.
    if (!refill_(pending_)) at_end_ = true;
  }
  return uint8_t(pending_[pos_ + ahead]);
}

bool IntegerReader::read(int16_t& value) {
  if (failed_) return false;
  while (is_space(peek(0))) take(1);
  bool negative = false;
  if (peek(0) == '+' || peek(0) == '-') {
    negative = peek(0) == '-';
    take(1);
  }
  if (digit_value(peek(0), 10) < 0) {
    failed_ = true;
    return false;
  }
  int base = 10;
  if (peek(0) == '0') {
    if ((peek(1) == 'x' || peek(1) == 'X') && digit_value(peek(2), 16) >= 0) {
      base = 16;
      take(2);
    } else {
      // For "08" this reads the 0 and leaves the 8 unread.
      base = 8;  // the leading 0 itself is an octal digit
    }
  }
  uint32_t acc = 0;
  for (int d; (d = digit_value(peek(0), base)) >= 0; take(1))
    acc = acc * uint32_t(base) + uint32_t(d);
  if (negative) acc = 0u - acc;
  // Out-of-range numbers wrap: 40000 is stored as -25536, and 65537 as 1.
  value = int16_t(uint16_t(acc));
  return true;
}

}  // namespace platform
