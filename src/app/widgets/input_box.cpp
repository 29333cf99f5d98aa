#include "app/widgets/input_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "platform/qt/qt_text.h"

namespace zeph {

bool IsPasteItem(const QAction& item) {
  // The standard menu names its items only by their (translated) texts,
  // the shortcut after a TAB.
  return item.text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

TInputBox::TInputBox(QWidget* parent) : QLineEdit(parent) { setObjectName(QStringLiteral("Zephlora2Input")); }

bool TInputBox::event(QEvent* event) {
  // Ctrl+U is the underline effect of the window, not the line's "delete
  // the whole line" (which also cuts it to the clipboard).
  if (event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::DeleteCompleteLine))
    return false;
  // Tab belongs to the focus cycle of the main window, not to Qt's order.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TInputBox::keyPressEvent(QKeyEvent* event) {
  if (paste && event->matches(QKeySequence::Paste)) {
    paste(QClipboard::Clipboard);
    return;
  }
  const TKeyCommand key = InputKeyCommand(event->key(), event->modifiers());
  switch (key.action) {
    case TKeyAction::Submit:
      Submit(event->key(), event->modifiers());
      return;
    case TKeyAction::HistoryUp:
      ShowText(history_.Up(FromQString(text())));
      return;
    case TKeyAction::HistoryDown:
      ShowText(history_.Down(FromQString(text())));
      return;
    case TKeyAction::SelectAll:
      selectAll();
      return;
    case TKeyAction::None:
      QLineEdit::keyPressEvent(event);
      return;
    default:
      if (!command || !command(key)) QLineEdit::keyPressEvent(event);
      return;
  }
}

void TInputBox::mouseReleaseEvent(QMouseEvent* event) {
  if (paste && event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    paste(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TInputBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* item : menu->actions()) {
    if (!paste || !IsPasteItem(*item)) continue;
    item->disconnect();
    connect(item, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
  }
  menu->popup(event->globalPos());
}

void TInputBox::TakeStrayKey(QKeyEvent* event) {
  setFocus(Qt::OtherFocusReason);
  end(false);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  keyPressEvent(event);
}

void TInputBox::Submit(int key, Qt::KeyboardModifiers modifiers) {
  // Ctrl+M is a message, as Enter is; only Ctrl with Enter makes a notice
  // or, with Shift too, an action.
  const bool ctrl_enter = (modifiers & Qt::ControlModifier) && key != Qt::Key_M;
  const bool shift = modifiers & Qt::ShiftModifier;
  const QString line = text();
  if (!submit || !submit(line, ctrl_enter && !shift, ctrl_enter && shift)) return;
  history_.Add(FromQString(line));
  clear();
}

void TInputBox::ShowText(const std::string& text) {
  setText(ToQString(text));
  end(false);
}

}  // namespace zeph
