/*
 * Shows each unit's protocol traffic in a read-only text window, marking each line with a
 * direction arrow for sent or received. There is at most one window per unit id.
 * TProtocolLogWindows creates a window when it is first opened, placing it by the stored geometry,
 * then routes lines to it and deletes it when the unit goes. A window deletes itself on close and
 * leaves the map through its destroyed signal.
 */
#include "engine/widgets/protocol_log_window.h"

#include <QCloseEvent>

#include "display/widgets/window_geometry.h"
#include "engine/unit.h"
#include "platform/qt/qt_text.h"
#include "platform/sjis.h"

namespace zeph {

TProtocolLogWindow::TProtocolLogWindow(const std::string& unit_name, QWidget* parent) : QPlainTextEdit(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("Zephlora2ProtocolLog"));
  setWindowTitle(LiteralWindowTitle(ToQString(Sjis("プロトコルログ - ") + unit_name)));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Once kMaxLines is passed, the oldest lines are dropped.
  setMaximumBlockCount(kMaxLines);
  setGeometry(200, 200, 500, 400);
}

void TProtocolLogWindow::closeEvent(QCloseEvent* event) {
  // Only the normal place is reported; the second field stays empty. The callback runs before the
  // base class closes the window.
  if (closing) closing({NormalPlaceOf(*this), {}});
  QPlainTextEdit::closeEvent(event);
}

void TProtocolLogWindow::AddLine(bool sent, const std::string& line) {
  // Which way the line went, as the arrows of a conversation.
  appendPlainText((sent ? QStringLiteral("> ") : QStringLiteral("< ")) + ToQString(line));
}

TProtocolLogWindows::~TProtocolLogWindows() {
  for (auto& [id, window] : windows_) {
    QObject::disconnect(window, nullptr, nullptr, nullptr);
    // The handler was disconnected just above, so deleting here does not erase from the map while
    // the loop walks it.
    delete window;
  }
}

TProtocolLogWindow& TProtocolLogWindows::Open(TUnit& unit) {
  TProtocolLogWindow* window = Find(unit);
  if (!window) {
    window = new TProtocolLogWindow(unit.Name(), parent_);
    if (load_geometry) {
      const TWindowRect place = load_geometry().rect;
      // A stored rectangle with zero or negative width or height is ignored, and the constructor's
      // default place stays.
      if (place.Width() > 0 && place.Height() > 0) window->setGeometry(place.left, place.top, place.Width(), place.Height());
    }
    // Each window gets a copy of the callback as it stands when the window is created.
    window->closing = store_geometry;
    const TNodeId id = unit.Id();
    windows_[id] = window;
    QObject::connect(window, &QObject::destroyed, [this, id] { windows_.erase(id); });
  }
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
  return *window;
}

TProtocolLogWindow* TProtocolLogWindows::Find(const TUnit& unit) const {
  auto found = windows_.find(unit.Id());
  return found == windows_.end() ? nullptr : found->second;
}

void TProtocolLogWindows::UnitRemoved(const TUnit& unit) {
  // Deleting the window emits destroyed, which removes its map entry.
  if (TProtocolLogWindow* window = Find(unit)) delete window;
}

void TProtocolLogWindows::AddProtocolLine(TUnit& unit, bool sent, const std::string& line) {
  // Lines for a unit without an open window are dropped.
  if (TProtocolLogWindow* window = Find(unit)) window->AddLine(sent, line);
}

}  // namespace zeph
