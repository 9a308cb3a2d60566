/*
 * Compares a new cell grid with the last one encoded and emits escape sequences and block
 * characters for the cells that differ. encode() walks the grid row by row and hands those cells
 * to a Writer, which lives for one frame and tracks the cursor and colours its own output leaves
 * behind. The grid then becomes the base for the next call, so returned bytes must reach the
 * terminal in order.
 */
#include "platform/display/terminal/frame_encoder.h"

namespace platform::terminal {
namespace {

constexpr char kUpperHalf[] = "\xE2\x96\x80";  // U+2580
constexpr char kLowerHalf[] = "\xE2\x96\x84";  // U+2584
constexpr char kFullBlock[] = "\xE2\x96\x88";  // U+2588
// Lies outside 24-bit colours and palette indices, so it equals no cell's colour.
constexpr TermColor kUnknown = 0xFFFFFFFFu;

void append_number(std::string& out, unsigned v) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out += digits[--n];
}

// Appends parameters only: set_colors() adds the ESC [ and the m, so both colours can share one
// sequence. In ansi16 a foreground of 9 gives 30 + 9 - 8 + 60 = 91.
void append_color(std::string& out, ColorMode mode, bool foreground, TermColor c) {
  if (mode == ColorMode::ansi16) {
    // 30-37 and 90-97 the foreground, 40-47 and 100-107 the background.
    append_number(out, (foreground ? 30u : 40u) + (c < 8 ? c : c - 8 + 60));
    return;
  }
  out += foreground ? "38;" : "48;";
  if (mode == ColorMode::cube256) {
    out += "5;";
    append_number(out, c);
  } else {
    out += "2;";
    append_number(out, (c >> 16) & 0xFF);
    out += ';';
    append_number(out, (c >> 8) & 0xFF);
    out += ';';
    append_number(out, c & 0xFF);
  }
}

// Writes one frame's changed cells, keeping track of the cursor and colours in effect.
class Writer {
 public:
  Writer(std::string& out, ColorMode mode, int cols) : out_(out), mode_(mode), cols_(cols) {}

  void cell(int col, int row, const Cell& c) {
    move_to(col, row);
    if (c.upper == c.lower) {
      if (bg_ == c.upper) {
        out_ += ' ';
      } else if (fg_ == c.upper) {
        out_ += kFullBlock;
      } else {
        // A space shows only background, so the foreground stays in effect for later cells.
        set_colors(kUnknown, c.upper);
        out_ += ' ';
      }
    } else if (fg_ == c.lower && bg_ == c.upper) {
      out_ += kLowerHalf;  // the same cell with the colours the other way round
    } else {
      set_colors(c.upper, c.lower);
      out_ += kUpperHalf;
    }
    // At the right edge the cursor waits to wrap: its place is then unknown to us.
    col_ = col + 1 < cols_ ? col + 1 : -1;
  }

 private:
  void move_to(int col, int row) {
    if (row == row_ && col == col_) return;
    out_ += "\x1b[";
    // Going from column 3 to 7 in the same row sends ESC [ 4 C. After the right edge col_ is -1,
    // which forces an absolute move.
    if (row == row_ && col_ >= 0 && col > col_) {
      if (col - col_ > 1) append_number(out_, unsigned(col - col_));
      out_ += 'C';
    } else {
      append_number(out_, unsigned(row + 1));
      if (col > 0) {
        out_ += ';';
        append_number(out_, unsigned(col + 1));
      }
      out_ += 'H';
    }
    row_ = row;
    col_ = col;
  }

  // Sets the colours that differ; kUnknown leaves that one as it is.
  void set_colors(TermColor fg, TermColor bg) {
    const bool set_fg = fg != kUnknown && fg != fg_, set_bg = bg != kUnknown && bg != bg_;
    if (!set_fg && !set_bg) return;
    out_ += "\x1b[";
    if (set_fg) append_color(out_, mode_, true, fg);
    if (set_fg && set_bg) out_ += ';';
    if (set_bg) append_color(out_, mode_, false, bg);
    out_ += 'm';
    if (set_fg) fg_ = fg;
    if (set_bg) bg_ = bg;
  }

  std::string& out_;
  ColorMode mode_;
  int cols_;
  // Unknown at the start, so a frame's first cell gets an absolute position and sets the colour it
  // needs.
  int col_ = -1, row_ = -1;
  TermColor fg_ = kUnknown, bg_ = kUnknown;
};

}  // namespace

std::string FrameEncoder::encode(const CellGrid& next) {
  const bool full = !valid_ || next.cols != shown_.cols || next.rows != shown_.rows ||
                    next.mode != shown_.mode || next.cells.size() != shown_.cells.size();
  std::string out = "\x1b[?2026h";
  const std::size_t start = out.size();
  Writer w(out, next.mode, next.cols);
  for (int row = 0; row < next.rows; ++row)
    for (int col = 0; col < next.cols; ++col) {
      const std::size_t i = std::size_t(row) * std::size_t(next.cols) + std::size_t(col);
      if (full || next.cells[i] != shown_.cells[i]) w.cell(col, row, next.cells[i]);
    }
  shown_ = next;
  valid_ = true;
  // No cell was written, so the opening sequence is dropped as well.
  if (out.size() == start) return {};
  return out += "\x1b[?2026l";
}

}  // namespace platform::terminal
