/*
 * Moves a list window's rectangle and its header's column widths into and out of a TWindowEntry.
 */
#include "display/widgets/window_geometry.h"

#include <QHeaderView>
#include <QWidget>

namespace zeph {

void ApplyListWindowGeometry(QWidget& window, QHeaderView& header, const TWindowEntry& entry) {
  if (entry.rect.Width() > 0 && entry.rect.Height() > 0) {
    window.setGeometry(entry.rect.left, entry.rect.top, entry.rect.Width(), entry.rect.Height());
  }
  // Only columns present in both are set: a header of 5 sections with 3 saved widths changes the
  // first 3.
  const int count = std::min<int>(header.count(), static_cast<int>(entry.header.size()));
  for (int column = 0; column < count; ++column) {
    if (entry.header[column] > 0) header.resizeSection(column, entry.header[column]);
  }
}

TWindowRect NormalPlaceOf(const QWidget& window) {
  // Falls back to the current geometry when the window has no valid normal geometry.
  const QRect rect = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
  return TWindowRect::At(rect.x(), rect.y(), rect.width(), rect.height());
}

TWindowEntry ListWindowGeometryOf(const QWidget& window, const QHeaderView& header) {
  TWindowEntry entry{NormalPlaceOf(window), {}};
  for (int column = 0; column < header.count(); ++column) entry.header.push_back(header.sectionSize(column));
  return entry;
}

}  // namespace zeph
