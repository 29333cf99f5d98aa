// Painting the log view. Qt's backing store already draws off-screen and
// puts the result on the screen in one step, so the view paints its whole
// client area straight into it without flicker.
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "display/background.h"
#include "display/palette.h"
#include "display/widgets/log_view.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

// Shadow kind 1 draws each piece's text again one pixel down, one pixel right and one pixel
// down-right.
constexpr QPoint kDropShadow[] = {{0, 1}, {1, 0}, {1, 1}};
// Shadow kind 2 uses all eight neighbouring offsets, giving the text a one-pixel ring.
constexpr QPoint kOutline[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// Unit spans of a row that something covers, clipped to the row.
struct TSpan {
  // c0 is the first unit covered and c1 is one past the last, so any span with c0 >= c1 covers
  // nothing.
  int c0;
  int c1;
};

// Intersects the span with the row's range [row.c0, row.c1): span {3,20} on row {10,15} gives
// {10,15} and true, while {3,8} gives {10,8} and false. out is written even when the result is
// false, which the c0 < c1 tests further on rely on.
bool Clip(TSpan span, const TLayoutRow& row, TSpan* out) {
  out->c0 = std::max(span.c0, row.c0);
  out->c1 = std::min(span.c1, row.c1);
  return out->c0 < out->c1;
}

}  // namespace

void TLogView::paintEvent(QPaintEvent* event) {
  // painting_ is true only while Settle runs and is cleared before any drawing begins.
  painting_ = true;
  Settle();
  painting_ = false;
  last_paint_ = clock_.elapsed();
  QPainter painter(viewport());
  PaintBackground(painter);
  size_t count = store_.Count();
  int height = ClientHeight();
  // Rows go downward from kContentTop, and both loops stop once y reaches the client height, so
  // lines below the visible area are never painted.
  int y = kContentTop;
  std::vector<TTextRange> highlights;
  // A single matcher serves the whole paint; highlights is cleared and refilled for each line, and
  // that line's matches are shared by all of its rows.
  TFoldedMatcher matcher(highlight_options_);
  for (size_t line = top_.line; line < count && y < height; ++line) {
    const TLineLayout& layout = LayoutOf(line);
    highlights.clear();
    if (!highlight_words_.empty()) matcher.FindAll(layout.text, highlight_words_, highlights);
    for (int row = line == top_.line ? top_.row : 0; row < layout.RowCount() && y < height; ++row) {
      PaintRow(painter, layout, row, y, line, highlights);
      y += layout.RowHeight(row);
    }
  }
}

void TLogView::PaintBackground(QPainter& painter) {
  const TScreenBackground& background = look_->Background(console_);
  QRect area = viewport()->rect();
  // Decides from the style, the area and the picture size whether to fill with colour, where the
  // picture goes, and whether it is tiled or drawn once.
  TBackgroundPlacement placement =
      PlaceBackground(background.loaded.style, area.width(), area.height(), picture_.width(), picture_.height());
  // The colour is filled before the picture so that the picture lies on top of it.
  if (placement.fill) painter.fillRect(area, ScreenColor(background.loaded.color));
  QRect rect(placement.rect.x, placement.rect.y, placement.rect.width, placement.rect.height);
  if (placement.drawing == TPictureDrawing::Tiled) {
    painter.drawTiledPixmap(rect, picture_);
  } else if (placement.drawing == TPictureDrawing::Single) {
    if (rect.size() == picture_.size()) {
      painter.drawPixmap(rect.topLeft(), picture_);
    } else {
      // Scaled once per size, to the screen's own pixels so that it stays
      // sharp on a high-density screen: painting only copies it.
      qreal ratio = devicePixelRatioF();
      // Scales again when the size, the cache or the pixel ratio differs. A 400x300 rect at ratio
      // 2 gives an 800x600 pixmap, which the ratio draws back at 400x300 logical pixels.
      if (scaled_size_ != rect.size() || scaled_picture_.isNull() || scaled_picture_.devicePixelRatio() != ratio) {
        scaled_picture_ = picture_.scaled(rect.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_picture_.setDevicePixelRatio(ratio);
        scaled_size_ = rect.size();
      }
      painter.drawPixmap(rect.topLeft(), scaled_picture_);
    }
  }
}

// Paints one row in layers whose order matters: shadows, piece backgrounds, search highlights,
// selection, text, then reverse video by XOR over all of these.
void TLogView::PaintRow(QPainter& painter, const TLineLayout& layout, int row_index, int top, size_t line,
                        const std::vector<TTextRange>& highlights) {
  const TLogStyle& style = look_->Style();
  TLogFonts& fonts = look_->Fonts();
  const TLayoutRow& row = layout.rows[static_cast<size_t>(row_index)];
  // Text starts half the leading below the row's top; the integer division turns a leading of 5
  // into 2 pixels.
  const int text_top = top + layout.leading / 2;
  // Continuation rows are indented by ClampedIndent; the first row of a line starts at
  // kContentLeft.
  const float left = static_cast<float>(kContentLeft + (row_index > 0 ? ClampedIndent(indent_, layout_width_) : 0));
  auto x_of = [&](int unit) { return left + UnitX(layout, row, unit); };
  auto span_rect = [&](TSpan span) {
    return QRectF(QPointF(x_of(span.c0), text_top), QPointF(x_of(span.c1), text_top + row.height));
  };
  auto pieces = [&] {
    const TLayoutPiece* first = layout.pieces.data() + row.first_piece;
    return std::pair(first, first + row.piece_count);
  };
  auto [begin, end] = pieces();
  // Draws units [c0,c1) of the screen text on the baseline text_top + row.ascent, moved by offset.
  // An empty or reversed range draws nothing, so callers can pass clamped ranges unchecked.
  auto draw = [&](const TLayoutPiece& piece, int c0, int c1, QPointF offset) {
    if (c0 >= c1) return;
    painter.drawText(QPointF(x_of(c0), text_top + row.ascent) + offset, layout.screen.text.mid(c0, c1 - c0));
  };

  // The selected and highlighted units of this row.
  TSpan selected{0, 0};
  // On the first line the selection starts at sel_start_.offset, on the last line it ends at
  // sel_end_.offset, and lines in between are covered whole. Byte offsets become units through
  // CharAtByte before clipping to the row.
  if (HasSelection() && sel_start_.line <= line && line <= sel_end_.line) {
    size_t from = sel_start_.line == line ? sel_start_.offset : 0;
    size_t to = sel_end_.line == line ? sel_end_.offset : layout.text.size();
    Clip({layout.screen.CharAtByte(from), layout.screen.CharAtByte(to)}, row, &selected);
  }
  std::vector<TSpan> lit;
  // Each match is turned from bytes into units, and only matches that overlap this row are kept.
  for (const TTextRange& range : highlights) {
    TSpan span;
    if (Clip({layout.screen.CharAtByte(range.start), layout.screen.CharAtByte(range.end)}, row, &span))
      lit.push_back(span);
  }

  // 1. Shadows.
  int shadow_kind = style.shadow_kind;
  // Kinds 1 and 2 draw shadow text first; kind 3 is handled among the backgrounds; any other value
  // draws no shadow.
  if (shadow_kind == 1 || shadow_kind == 2) {
    painter.setPen(ScreenColor(style.shadow_color));
    for (const TLayoutPiece* piece = begin; piece != end; ++piece) {
      painter.setFont(fonts.At(piece->slot).Font());
      if (shadow_kind == 1)
        for (QPoint offset : kDropShadow) draw(*piece, piece->c0, piece->c1, offset);
      else
        for (QPoint offset : kOutline) draw(*piece, piece->c0, piece->c1, offset);
    }
  }
  // 2. Piece backgrounds.
  for (const TLayoutPiece* piece = begin; piece != end; ++piece) {
    // A piece's own background colour wins; otherwise shadow kind 3 fills the piece's box with the
    // shadow colour.
    if (piece->decoration.has_back)
      painter.fillRect(span_rect({piece->c0, piece->c1}), ScreenColor(PaletteColor(piece->decoration.back)));
    else if (shadow_kind == 3)
      painter.fillRect(span_rect({piece->c0, piece->c1}), ScreenColor(style.shadow_color));
  }
  // 3. Search highlight, 4. selection.
  for (TSpan span : lit) painter.fillRect(span_rect(span), ScreenColor(style.hilight_back_color));
  // Painted after the highlights, so the selection covers them where they overlap.
  if (selected.c0 < selected.c1) painter.fillRect(span_rect(selected), ScreenColor(style.select_back_color));
  // 5. Text; the selected part in the selection's colour.
  for (const TLayoutPiece* piece = begin; piece != end; ++piece) {
    painter.setFont(fonts.At(piece->slot).Font());
    QColor color = ScreenColor(piece->color);
    // Clamps the selection into the piece: piece {10,20} with selection {15,30} gives s0=15 and
    // s1=20, so 10..15 is drawn in the piece's colour and 15..20 in the selection colour. With no
    // selection, {0,0} gives s0=s1=10 and the whole piece keeps its colour.
    int s0 = std::clamp(selected.c0, piece->c0, piece->c1);
    int s1 = std::clamp(selected.c1, s0, piece->c1);
    painter.setPen(color);
    draw(*piece, piece->c0, s0, {});
    draw(*piece, s1, piece->c1, {});
    painter.setPen(ScreenColor(style.select_text_color));
    draw(*piece, s0, s1, {});
  }
  // 6. Reverse video, where neither the selection nor a highlight lies.
  bool any_reverse = false;
  // Returns before save and restore when no piece of the row is reversed.
  for (const TLayoutPiece* piece = begin; piece != end; ++piece) any_reverse |= piece->decoration.reverse != 0;
  if (!any_reverse) return;
  painter.save();
  // XOR with white inverts text and background together; save and restore keep the mode from
  // reaching later drawing.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (const TLayoutPiece* piece = begin; piece != end; ++piece) {
    if (!piece->decoration.reverse) continue;
    int start = piece->c0;
    // The loop runs through c1 so that the last run gets drawn. Piece {0,6} with selection {2,4}:
    // [0,2) is inverted at unit 2, units 2 and 3 are skipped, and [4,6) is inverted at unit 6.
    for (int unit = piece->c0; unit <= piece->c1; ++unit) {
      bool covered = unit < piece->c1 && ((unit >= selected.c0 && unit < selected.c1) ||
                                          std::any_of(lit.begin(), lit.end(), [unit](TSpan s) {
                                            return unit >= s.c0 && unit < s.c1;
                                          }));
      if (covered || unit == piece->c1) {
        if (start < unit) painter.fillRect(span_rect({start, unit}), Qt::white);
        start = unit + 1;
      }
    }
  }
  painter.restore();
}

}  // namespace zeph
