/*
 * Wraps one log line into rows of pieces, using per-character widths. LayoutLine converts the text
 * to screen text, measures each UTF-16 unit in its run's font into `out.advance`, and hands fitted
 * slices of each run to TRowBuilder. TRowBuilder places pieces left to right and closes rows while
 * accumulating their heights. FitUnits is the greedy width measurement that wrapping shares with
 * the hit tests. UnitX and UnitAtX read the advances and piece positions that LayoutLine stored,
 * so they need a layout it produced.
 */
#include "display/widgets/line_layout.h"

#include <algorithm>

namespace zeph {
namespace {

// The height of the single row that empty text or a zero width produces.
constexpr int kEmptyRowHeight = 10;
// An italic glyph leans out of its box by this much of the line height.
constexpr float kItalicOverhang = 0.414214f;

// Appends pieces straight into `out.pieces` and tracks the open row and the pen position `x`
// within it.
struct TRowBuilder {
  TLineLayout& out;
  TLayoutRow row;
  float x = 0;
  int descent = 0;  // the row's largest

  bool Empty() const { return row.piece_count == 0; }

  void Add(const TLayoutPiece& piece) {
    // The first piece of a row sets where the row starts.
    if (Empty()) row.c0 = piece.c0;
    out.pieces.push_back(piece);
    out.pieces.back().x = x;
    x += piece.width;
    row.c1 = piece.c1;
    row.ascent = std::max(row.ascent, piece.ascent);
    // The descent is kept here because TLayoutRow has no field for it. Pieces of (height 16,
    // ascent 12) and (height 20, ascent 14) give ascent 14, descent 6 and row height 20.
    descent = std::max(descent, piece.height - piece.ascent);
    row.height = std::max(row.height, row.ascent + descent);
    ++row.piece_count;
  }

  void Close() {
    out.rows.push_back(row);
    out.height += row.height + out.leading;
    // The next row starts at the old row's end, with height 1 and no pieces, and its first piece
    // will be the next one appended.
    row = TLayoutRow{row.c1, row.c1, 1, static_cast<int>(out.pieces.size()), 0};
    x = 0;
    descent = 0;
  }
};

}  // namespace

// An indent of 50 at width 30 gives 29, and a negative indent or a width below 1 gives 0.
int ClampedIndent(int indent, int width) { return std::max(0, std::min(indent, width - 1)); }

// The loop stops at the first unit that would overflow, so it returns 0 when even the first unit
// is too wide. With advances 6, 6, 6 and a width of 15, it returns 2 units and *used = 12.
int FitUnits(const std::vector<float>& advance, int from, int to, float width, float* used) {
  float sum = 0;
  int unit = from;
  for (; unit < to; ++unit) {
    float next = sum + advance[static_cast<size_t>(unit)];
    if (next > width) break;
    sum = next;
  }
  *used = sum;
  return unit - from;
}

void LayoutLine(const TLogLine& line, const TLogStyle& style, TLogFonts& fonts, int width, int indent, int leading,
                TLineLayout& out) {
  out.text = line.text;
  ToScreenText(line.text, out.screen);
  out.advance.assign(static_cast<size_t>(out.screen.text.size()), 0.0f);
  out.pieces.clear();
  out.rows.clear();
  out.leading = std::max(0, leading);
  out.height = 0;
  TRowBuilder builder{out, {}};
  // In the early return, `advance` stays all zeros, sized to the screen text.
  if (line.text.empty() || width <= 0) {
    builder.row.height = kEmptyRowHeight;
    builder.Close();
    return;
  }
  indent = ClampedIndent(indent, width);
  // The units are indexed in the same way as `advance`, by UTF-16 position in the screen text.
  const char16_t* units = reinterpret_cast<const char16_t*>(out.screen.text.utf16());
  for (const TLogRun& run : line.runs) {
    int c0 = out.screen.CharAtByte(run.start);
    int c1 = out.screen.CharAtByte(run.end);
    // Runs that map to no units are skipped.
    if (c0 >= c1) continue;
    TRunFont run_font = style.FontForRun(line, run, false);
    TMeasuredFont& font = fonts.At(run_font.slot);
    for (int unit = c0; unit < c1; ++unit) out.advance[static_cast<size_t>(unit)] = font.Advance(units[unit]);
    // At height 20, an italic font overhangs by about 8.28 pixels. Half of that is taken from the
    // space before fitting, and all of it is added to the piece's width.
    float overhang = font.Italic() ? kItalicOverhang * static_cast<float>(font.Height()) : 0.0f;
    TLayoutPiece piece{0, 0, 0, 0, font.Height(), font.Ascent(), run_font.slot, run_font.color, run.decoration};
    for (int pos = c0; pos < c1;) {
      // The first row gets the full width and continuation rows get the width minus the indent,
      // less whatever the open row already holds.
      float available = static_cast<float>(builder.out.rows.empty() ? width : width - indent) - builder.x;
      float used = 0;
      int fit = FitUnits(out.advance, pos, c1, available - overhang / 2, &used);
      // A character wider than a whole row still gets a row of its own:
      // the text is shown in full however narrow the view.
      if (fit == 0 && builder.Empty()) fit = 1, used = out.advance[static_cast<size_t>(pos)];
      if (fit > 0) {
        piece.c0 = pos;
        piece.c1 = pos + fit;
        piece.width = used + overhang;
        builder.Add(piece);
        pos += fit;
      }
      // Units of the run are left over, so the row is full: it is closed and the loop continues on
      // a fresh row. When nothing fitted on a non-empty row, this just moves to a new row.
      if (pos < c1) builder.Close();
    }
  }
  // Closes the last partial row. The `out.rows.empty()` test keeps a line whose runs are all empty
  // at one row of height 1.
  if (!builder.Empty() || out.rows.empty()) builder.Close();
}

// Walks the row's pieces. Inside the piece that holds `unit`, it adds the advances from the piece
// start; otherwise it moves to the piece's right edge, overhang included.
float UnitX(const TLineLayout& layout, const TLayoutRow& row, int unit) {
  float x = 0;
  for (int i = row.first_piece; i < row.first_piece + row.piece_count; ++i) {
    const TLayoutPiece& piece = layout.pieces[static_cast<size_t>(i)];
    if (unit < piece.c1) {
      x = piece.x;
      for (int u = piece.c0; u < unit; ++u) x += layout.advance[static_cast<size_t>(u)];
      return x;
    }
    x = piece.x + piece.width;
  }
  return x;
}

int UnitAtX(const TLineLayout& layout, const TLayoutRow& row, float x) {
  for (int i = row.first_piece; i < row.first_piece + row.piece_count; ++i) {
    const TLayoutPiece& piece = layout.pieces[static_cast<size_t>(i)];
    if (x < piece.x + piece.width) {
      float used = 0;
      // A point left of the piece is clamped to its start. For a piece at x 10 with advances 6 and
      // 6, a point at x 17 gives width 7, which fits 1 unit, so the result is c0 + 1.
      return piece.c0 + FitUnits(layout.advance, piece.c0, piece.c1, std::max(0.0f, x - piece.x), &used);
    }
  }
  // A point past the last piece maps to the row's end.
  return row.c1;
}

}  // namespace zeph
