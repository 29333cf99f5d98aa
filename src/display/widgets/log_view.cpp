/*
 * Keeps a log view's position, layout cache, selection and searches in step with its line store.
 * Store notices only record a pending change and ask for a throttled repaint; Settle applies that
 * change before scrolling, hit tests or position queries. The position is a top row plus a derived
 * bottom row: ComputeBottom and TopAbove convert between the two by summing row heights from
 * LayoutOf, which caches up to 512 layouts by line serial and evicts the oldest first. The
 * highlight search runs in timed slices on a single-shot timer, first to find a match near the
 * view, then to count every match.
 */
#include "display/widgets/log_view.h"

#include <QClipboard>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "settings/preferences.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

// Layouts are kept for the lines shown and their neighbours; a page holds
// far fewer lines than this.
constexpr size_t kMaxCachedLayouts = 512;
// 20 frames a second while lines pour in: smooth enough to read a flood,
// and a small share of a core.
constexpr int kMinFrameMs = 50;
// A keystroke in the search box looks for the nearest match this long,
// leaving the rest of a frame for painting; later slices as long again
// complete the count between other events.
constexpr int kKeystrokeMs = 8;
// Also bounds each later try for the nearest match when the keystroke's own look found none.
constexpr int kSliceMs = 8;
// The clock is read only after each batch, so a slice can overrun its time by however long one
// batch of lines takes.
constexpr size_t kSearchLines = 1024;  // lines between looks at the clock

// Moves a position up when the oldest `count` lines leave the store; a position inside them
// becomes the start. With 2 dropped, {5,3} becomes {3,3}; with 7 dropped it becomes {0,0}.
TLogPos ShiftedDown(TLogPos pos, size_t count) {
  if (pos.line < count) return {0, 0};
  return {pos.line - count, pos.offset};
}

TRowPos ShiftedDown(TRowPos pos, size_t count) {
  if (pos.line < count) return {0, 0};
  return {pos.line - count, pos.row};
}

}  // namespace

// The view starts at the end so the newest lines are shown, and SetLook builds the background and
// first layouts.
TLogView::TLogView(TLineStore& store, bool console, QWidget* parent)
    : QAbstractScrollArea(parent), store_(store), reader_(store), console_(console), look_(DefaultScreenLook()) {
  setObjectName(QStringLiteral("Zephlora2LogView"));
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Mouse tracking makes moves without a pressed button reach mouseMoveEvent.
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // Qt then skips erasing the viewport, so the paint handler must cover every pixel itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // actionTriggered rather than valueChanged: the bar only mirrors top_, and OnScrollAction turns
  // each action into the view's own scroll.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(action); });
  connect(&auto_timer_, &QTimer::timeout, this, [this] { AutoScrollStep(); });
  repaint_timer_.setSingleShot(true);
  connect(&repaint_timer_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
  search_timer_.setSingleShot(true);
  connect(&search_timer_, &QTimer::timeout, this, [this] { SearchSlice(); });
  // last_paint_ starts a million ms in the past, so the first ScheduleRepaint updates at once
  // instead of waiting.
  clock_.start();
  store_.SetObserver(this);
  SetLook(look_);
  ScrollToEnd();
}

// Unregistering stops the store from notifying a destroyed view.
TLogView::~TLogView() { store_.SetObserver(nullptr); }

void TLogView::SetLook(std::shared_ptr<const TScreenLook> look) {
  look_ = std::move(look);
  const QImage& picture = look_->Background(console_).picture;
  // A null image leaves no picture; the old scaled copy is dropped so it is made again from the
  // new picture.
  picture_ = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
  scaled_picture_ = QPixmap();
  // The look carries the style and fonts the layouts depend on, so every layout must be rebuilt.
  Relayout();
}

void TLogView::SetIndent(int pixels) {
  if (indent_ == pixels) return;
  indent_ = pixels;
  Relayout();
}

void TLogView::SetLeading(int pixels) {
  if (leading_ == pixels) return;
  leading_ = pixels;
  Relayout();
}

// Negative values become 0; no relayout is needed because the margin only counts when the end is
// brought into sight.
void TLogView::SetBottomMargin(int pixels) { bottom_margin_ = std::max(0, pixels); }

void TLogView::Relayout() {
  // Settling first makes at_end include lines that have arrived but not yet been placed.
  Settle();
  bool at_end = IsAtEnd();
  if (layout_width_ != WrapWidth() || !layouts_.empty()) {
    layouts_.clear();
    layout_order_.clear();
  }
  layout_width_ = WrapWidth();
  if (store_.Count() > 0 && top_.line < store_.Count() && top_.row > LastRow(top_.line)) top_ = {top_.line + 1, 0};
  if (at_end) {
    ScrollToEnd();
  } else {
    ComputeBottom(0);
    PositionChanged();
  }
}

void TLogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Relayout keeps the end in sight when the view was there, else the top.
  Relayout();
}

// ---- Lines and layouts ----

const TLogLine& TLogView::Line(size_t index) { return reader_.Read(index); }

// With a 400 px viewport, rows wrap at 396 px.
int TLogView::WrapWidth() const { return viewport()->width() - kContentLeft - kContentRight; }

int TLogView::ClientHeight() const { return viewport()->height(); }

const TLineLayout& TLogView::LayoutOf(size_t line) {
  // A resize can reach this before Relayout runs, so the cache is dropped whenever the width
  // differs.
  if (layout_width_ != WrapWidth()) {
    layouts_.clear();
    layout_order_.clear();
    layout_width_ = WrapWidth();
  }
  // Keyed by serial, not index, so cached layouts stay valid when older lines are dropped and
  // indices shift.
  std::uint64_t serial = SerialOf(line);
  auto found = layouts_.find(serial);
  if (found != layouts_.end()) return found->second;
  // Eviction is in creation order: a cache hit does not refresh an entry. The returned reference
  // lasts until its entry is evicted or the width changes.
  while (layouts_.size() >= kMaxCachedLayouts) {
    layouts_.erase(layout_order_.front());
    layout_order_.pop_front();
  }
  TLineLayout& layout = layouts_[serial];
  layout_order_.push_back(serial);
  LayoutLine(Line(line), look_->Style(), look_->Fonts(), layout_width_, indent_, leading_, layout);
  return layout;
}

// ---- Following the store ----

void TLogView::BeforeLineAdded() { was_at_end_ = IsAtEnd(); }

// was_at_end_ was taken just before the line arrived, in BeforeLineAdded.
void TLogView::AfterLineAdded() {
  if (search_.Active()) {
    search_.LineAdded();
    // The search is told of the new line, and slicing is restarted if it had gone idle.
    if (!search_timer_.isActive()) search_timer_.start(0);
  }
  // End beats Bottom, so a burst that began at the end still follows the end. A Bottom already
  // pending is kept.
  if (was_at_end_) {
    bottom_ = {store_.Count(), 0};
    pending_ = TPending::End;
  } else if (pending_ == TPending::None) {
    pending_ = TPending::Bottom;
  }
  ScheduleRepaint();
}

// The throttle keeps frames 50 ms apart: 20 ms after the last paint, the timer waits 30 ms; after
// 60 ms, the view updates at once. Further lines arriving while the timer runs cost nothing.
void TLogView::ScheduleRepaint() {
  if (repaint_timer_.isActive()) return;
  std::int64_t since = clock_.elapsed() - last_paint_;
  if (since >= kMinFrameMs)
    viewport()->update();
  else
    repaint_timer_.start(static_cast<int>(kMinFrameMs - since));
}

// The pending change is cleared before it is applied, so the scroll functions it calls start from
// a settled state.
void TLogView::Settle() {
  TPending pending = pending_;
  pending_ = TPending::None;
  if (pending == TPending::End) {
    KeepEndInSight();
  } else if (pending == TPending::Bottom) {
    ComputeBottom(0);
    PositionChanged();
  }
}

// Every stored position shifts with the dropped lines, and the selection is rebuilt from the
// shifted anchor and caret.
void TLogView::LinesDropped(size_t count) {
  search_.LinesDropped(count);
  top_ = ShiftedDown(top_, count);
  bottom_ = ShiftedDown(bottom_, count);
  saved_top_ = ShiftedDown(saved_top_, count);
  anchor_ = ShiftedDown(anchor_, count);
  caret_ = ShiftedDown(caret_, count);
  last_click_ = ShiftedDown(last_click_, count);
  Normalise();
  if (store_.Count() == 0) top_ = bottom_ = {};
  if (pending_ == TPending::None) pending_ = TPending::Bottom;
  ScheduleRepaint();
}

// ---- Scrolling ----

void TLogView::ComputeBottom(int margin) {
  // margin is the space kept free under the last line when following the end.
  int limit = ClientHeight() - margin;
  int y = kContentTop;
  size_t count = store_.Count();
  for (size_t line = top_.line; line < count; ++line) {
    const TLineLayout& layout = LayoutOf(line);
    for (int row = line == top_.line ? top_.row : 0; row < layout.RowCount(); ++row) {
      y += layout.RowHeight(row);
      // The first row whose lower edge passes the limit becomes the bottom, even if it is partly
      // visible. With a 100 px view and 20 px rows, edges fall at 22, 42, 62, 82 and 102, so the
      // fifth row is the bottom.
      if (y > limit) {
        bottom_ = {line, row};
        return;
      }
    }
  }
  // Every remaining row fits, so the bottom is the end of the log.
  bottom_ = {count, 0};
}

// Walks upward from `bottom`, one row at a time, adding up row heights.
TRowPos TLogView::TopAbove(TRowPos bottom, int margin) {
  int room = ClientHeight() - kContentTop - margin;
  TRowPos top = bottom;
  int used = 0;
  while (top.line > 0 || top.row > 0) {
    TRowPos above = top;
    if (above.row > 0) {
      --above.row;
    } else {
      --above.line;
      above.row = LastRow(above.line);
    }
    used += LayoutOf(above.line).RowHeight(above.row);
    // A single row taller than the view is still shown.
    if (used > room && top != bottom) break;
    top = above;
    // After the first row, a row that would overflow is left out. With 98 px of room and 20 px
    // rows, four rows are taken and the fifth (100 px) stops the walk.
    if (used > room) break;
  }
  return top;
}

// If the new lines still fit above the margin, only the scroll bar and display change; otherwise
// the view scrolls so the end sits above the margin.
void TLogView::KeepEndInSight() {
  ComputeBottom(bottom_margin_);
  if (IsAtEnd()) {
    PositionChanged();
  } else {
    ScrollToEnd();
  }
}

// Clearing pending_ stops a later Settle from redoing this work; the bottom is set to the end
// without measuring.
void TLogView::ScrollToEnd() {
  pending_ = TPending::None;
  size_t count = store_.Count();
  top_ = count == 0 ? TRowPos{} : TopAbove({count, 0}, bottom_margin_);
  bottom_ = {count, 0};
  PositionChanged();
}

void TLogView::ScrollToTop() {
  pending_ = TPending::None;
  top_ = {};
  ComputeBottom(0);
  PositionChanged();
}

// Upward steps stop at the very first row. A top past the last line is first pulled back to the
// last row of the last line, and downward steps never go beyond that row.
void TLogView::ScrollRows(int rows) {
  Settle();
  size_t count = store_.Count();
  if (count == 0 || rows == 0) return;
  for (; rows < 0 && (top_.line > 0 || top_.row > 0); ++rows) {
    if (top_.row > 0) {
      --top_.row;
    } else {
      --top_.line;
      top_.row = LastRow(top_.line);
    }
  }
  if (top_.line >= count) top_ = {count - 1, LastRow(count - 1)};
  for (; rows > 0; --rows) {
    if (top_.row < LastRow(top_.line)) {
      ++top_.row;
    } else if (top_.line + 1 < count) {
      top_ = {top_.line + 1, 0};
    } else {
      break;
    }
  }
  ComputeBottom(0);
  PositionChanged();
}

// The old bottom row, which was partly hidden, becomes the new top, so it is now shown in full.
void TLogView::PageDown() {
  Settle();
  if (IsAtEnd()) return;
  top_ = bottom_;
  ComputeBottom(0);
  PositionChanged();
}

void TLogView::PageUp() {
  Settle();
  // A top left past the stored lines is treated as the end, so PageUp shows the last page.
  top_ = TopAbove(top_.line < store_.Count() ? top_ : TRowPos{store_.Count(), 0}, 0);
  ComputeBottom(0);
  PositionChanged();
}

void TLogView::EnsureLineVisible(size_t line) {
  Settle();
  size_t count = store_.Count();
  if (line >= count) return;
  // A line whose first row is scrolled off above counts as not shown.
  if (line < top_.line || (line == top_.line && top_.row > 0)) {
    // Shown one line below the top edge, so what led up to it is in sight.
    top_ = {line > 0 ? line - 1 : 0, 0};
    ComputeBottom(0);
    // If the line before it is so tall that the target line still falls at or below the bottom,
    // the target line itself is put at the top.
    if (line >= bottom_.line) top_ = {line, 0};
  } else if (line >= bottom_.line) {
    top_ = TopAbove({line + 1, 0}, 0);
  } else {
    return;
  }
  ComputeBottom(0);
  PositionChanged();
}

void TLogView::EnsureSelectionVisible() { EnsureLineVisible(sel_start_.line); }

bool TLogView::ShowLineBySerial(std::uint64_t serial) {
  auto index = store_.FindBySerial(serial);
  if (!index) return false;
  EnsureLineVisible(*index);
  return true;
}

// The paint handler sets painting_, so a settle made during a paint does not ask for a second
// paint.
void TLogView::PositionChanged() {
  SyncScrollBar();
  if (!painting_) viewport()->update();
}

// The bar counts lines, not rows. With 1000 lines, top 200 and bottom 230, the range is 0–999, the
// page step 30 and the value 200. Large counts are clamped to INT32_MAX.
void TLogView::SyncScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  syncing_scroll_bar_ = true;
  int count = static_cast<int>(std::min<size_t>(store_.Count(), INT32_MAX));
  bar->setRange(0, std::max(0, count - 1));
  bar->setPageStep(std::max<int>(1, static_cast<int>(std::min<size_t>(bottom_.line - top_.line, INT32_MAX))));
  bar->setValue(static_cast<int>(std::min<size_t>(top_.line, INT32_MAX)));
  syncing_scroll_bar_ = false;
}

void TLogView::OnScrollAction(int action) {
  Settle();
  QScrollBar* bar = verticalScrollBar();
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ScrollRows(1); break;
    case QAbstractSlider::SliderSingleStepSub: ScrollRows(-1); break;
    case QAbstractSlider::SliderPageStepAdd: PageDown(); break;
    case QAbstractSlider::SliderPageStepSub: PageUp(); break;
    case QAbstractSlider::SliderToMinimum: ScrollToTop(); break;
    case QAbstractSlider::SliderToMaximum: ScrollToEnd(); break;
    case QAbstractSlider::SliderMove: {
      // A drag puts the chosen line's first row at the top; positions past the stored lines are
      // ignored.
      size_t line = static_cast<size_t>(std::max(0, bar->sliderPosition()));
      if (line >= store_.Count()) break;
      top_ = {line, 0};
      ComputeBottom(0);
      PositionChanged();
      break;
    }
    default: break;
  }
  // Qt applies an action after actionTriggered returns; setting the slider position to top_.line
  // replaces Qt's own result with the view's.
  bar->setSliderPosition(static_cast<int>(std::min<size_t>(top_.line, INT32_MAX)));
}

// ---- Selection ----

void TLogView::Normalise() {
  sel_start_ = std::min(anchor_, caret_);
  sel_end_ = std::max(anchor_, caret_);
}

void TLogView::SetSelection(TLogPos anchor, TLogPos caret) {
  anchor_ = anchor;
  caret_ = caret;
  Normalise();
  viewport()->update();
}

// The anchor stays put; an unchanged caret returns early and skips the repaint.
void TLogView::MoveCaret(TLogPos caret) {
  if (caret == caret_) return;
  caret_ = caret;
  Normalise();
  viewport()->update();
}

// The anchor is set at the end and the caret at the start.
void TLogView::SelectAll() { SetSelection({store_.Count(), 0}, {0, 0}); }

void TLogView::ClearSelection() { SetSelection(caret_, caret_); }

std::string TLogView::SelectedText() {
  std::string text;
  if (!HasSelection()) return text;
  size_t last = std::min(sel_end_.line, store_.Count());
  for (size_t line = sel_start_.line; line <= last && line < store_.Count(); ++line) {
    const std::string& whole = Line(line).text;
    size_t from = line == sel_start_.line ? std::min(sel_start_.offset, whole.size()) : 0;
    size_t to = line == sel_end_.line ? std::min(sel_end_.offset, whole.size()) : whole.size();
    if (line != sel_start_.line) text += "\r\n";
    text.append(whole, from, to > from ? to - from : 0);
  }
  return text;
}

void TLogView::CopySelection() {
  if (!HasSelection()) return;
  QGuiApplication::clipboard()->setText(ToQString(SelectedText()));
  ClearSelection();
}

// ---- Finding ----

std::optional<TLogPos> TLogView::SearchStart(bool downward) const {
  if (!HasSelection()) return std::nullopt;
  return downward ? sel_end_ : sel_start_;
}

bool TLogView::SelectMatch(const std::optional<TLogMatch>& match) {
  if (!match) return false;
  SetSelection({match->line, match->range.start}, {match->line, match->range.end});
  EnsureSelectionVisible();
  return true;
}

bool TLogView::Find(const std::string& text, TFoldOptions options, bool downward, bool wrap) {
  TLineTextSource lines = [this](size_t line) -> std::string_view { return Line(line).text; };
  return SelectMatch(FindInLog(store_.Count(), lines, text, options, downward, wrap, SearchStart(downward)));
}

void TLogView::SetHighlightWords(const std::vector<std::string>& words, bool kana) {
  if (words.empty()) {
    if (!highlighting_) return;
    highlighting_ = false;
    highlight_words_.clear();
    search_.Clear();
    search_timer_.stop();
    emit HighlightCountChanged();
    // The view returns to the end if it was following it; otherwise to the saved top if that line
    // is still stored, or else to the start. saved_top_ was shifted as lines were dropped.
    if (saved_at_end_) {
      ScrollToEnd();
    } else {
      top_ = saved_top_.line < store_.Count() ? saved_top_ : TRowPos{};
      ComputeBottom(0);
      PositionChanged();
    }
    return;
  }
  Settle();
  // The position is saved only when highlighting begins, so typing more words does not overwrite
  // it.
  if (!highlighting_) {
    highlighting_ = true;
    saved_top_ = top_;
    saved_at_end_ = IsAtEnd();
  }
  // The match shown so far stays when it still matches.
  const size_t origin = HasSelection() ? sel_start_.line : top_.line;
  ClearSelection();
  // The highlight always ignores case; only the kana folding is chosen by the caller.
  highlight_options_ = {.match_case = false, .kana = kana};
  highlight_words_ = FoldWords(words, highlight_options_);
  search_.SetWords(highlight_words_, highlight_options_, origin, store_.Count());
  // awaiting_match_ stays set while nothing has been selected and the walk is not over, so the
  // slices keep looking for a match to select.
  awaiting_match_ = !SelectNearestHighlight(kKeystrokeMs) && !search_.Walked();
  search_timer_.start(0);
  emit HighlightCountChanged();
  viewport()->update();
}

TLineTextSource TLogView::LineTexts() {
  return [this](size_t line) -> std::string_view { return Line(line).text; };
}

bool TLogView::SelectNearestHighlight(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  const TLineTextSource lines = LineTexts();
  std::optional<size_t> line;
  // FindNear is called in batches of kSearchLines lines until it finds a match, the walk ends, or
  // the time runs out.
  while (!(line = search_.FindNear(lines, kSearchLines)) && !search_.Walked() && timer.elapsed() < milliseconds) {
  }
  if (!line) return false;
  // The earliest match in the line, the first word winning a tie.
  std::vector<TTextRange> found;
  TFoldedMatcher(highlight_options_).FindAll(Line(*line).text, highlight_words_, found);
  const auto first = std::min_element(found.begin(), found.end(),
                                      [](const TTextRange& a, const TTextRange& b) { return a.start < b.start; });
  // A line reported as matching but with no range found selects nothing, and false is returned.
  return first != found.end() && SelectMatch(TLogMatch{*line, *first});
}

// While a match is still awaited, each slice keeps looking for it; after that, slices step the
// count until Step reports done or the slice time runs out. Slices keep being scheduled until the
// count is complete.
void TLogView::SearchSlice() {
  if (awaiting_match_) {
    awaiting_match_ = !SelectNearestHighlight(kSliceMs) && !search_.Walked();
  } else {
    QElapsedTimer timer;
    timer.start();
    const TLineTextSource lines = LineTexts();
    while (!search_.Step(lines, kSearchLines) && timer.elapsed() < kSliceMs) {
    }
  }
  emit HighlightCountChanged();
  if (!search_.Complete()) search_timer_.start(0);
}

bool TLogView::FindHighlight(bool downward, bool from_start) {
  if (highlight_words_.empty()) return false;
  // Lines the count found empty are passed over unread.
  TLineTextSource lines = [this](size_t line) -> std::string_view {
    return search_.KnownEmpty(line) ? std::string_view() : std::string_view(Line(line).text);
  };
  // from_start searches from {0,0}; otherwise the search starts from the selection, or from where
  // FindHighlightInLog chooses when there is none.
  std::optional<TLogPos> from = from_start ? std::optional<TLogPos>(TLogPos{}) : SearchStart(downward);
  return SelectMatch(FindHighlightInLog(store_.Count(), lines, highlight_words_, highlight_options_, downward, from));
}

// ---- Hit test ----

TLogPos TLogView::HitTest(QPoint point) {
  Settle();
  size_t count = store_.Count();
  if (count == 0) return {0, 0};
  // Points outside the viewport are clamped into the content area, so drags past an edge still hit
  // a line.
  int x = std::clamp(point.x(), kContentLeft, std::max(kContentLeft, viewport()->width() - 1));
  int y = std::clamp(point.y(), 0, ClientHeight());
  int row_top = kContentTop;
  for (size_t line = top_.line; line < count; ++line) {
    const TLineLayout& layout = LayoutOf(line);
    for (int r = line == top_.line ? top_.row : 0; r < layout.RowCount(); ++r) {
      const TLayoutRow& row = layout.rows[static_cast<size_t>(r)];
      int above = layout.leading / 2;
      // Each row's band includes the line's leading, half above the text. With leading 4, a 16 px
      // row and top at 2, y 2–3 gives the row start (c0), y 4–19 is looked up by x, and y 20–21
      // gives the row end (c1).
      int row_bottom = row_top + row.height + layout.leading;
      if (y < row_bottom) {
        int unit;
        if (y < row_top + above) {
          unit = row.c0;
        } else if (y >= row_top + above + row.height) {
          unit = row.c1;
        } else {
          // Only continuation rows are indented, so only they subtract the indent before the x
          // lookup.
          int indent = r > 0 ? ClampedIndent(indent_, layout_width_) : 0;
          unit = UnitAtX(layout, row, static_cast<float>(x - kContentLeft - indent));
        }
        return {line, layout.screen.ByteAtChar(unit)};
      }
      row_top = row_bottom;
    }
  }
  // A point below the last row hits the end of the log.
  return {count, 0};
}

// SetIndent and SetLeading relayout only when their value actually changes, so reapplying the same
// preferences is cheap.
void ApplyLogPreferences(TLogView& view, const TPreferences& preferences) {
  view.SetIndent(preferences.Indent);
  view.SetLeading(preferences.LineLeading);
  view.SetBottomMargin(preferences.BottomMargin);
  view.SetInstantCopy(preferences.LogInstantCopy);
  view.SetNickMenu(preferences.EnableNickContextMenu);
}

}  // namespace zeph
