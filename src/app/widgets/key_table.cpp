/*
 * Maps a key and its held modifiers to an action for the input box. First comes a fixed table for
 * plain, Shift, Ctrl and Ctrl+Shift; then the command registry's input keys, parsed once into key
 * sequences. A fixed entry always wins over a registry key on the same combination. Anything
 * unmatched gives None, which TInputBox hands to QLineEdit.
 */
#include "app/widgets/key_table.h"

#include <QKeySequence>
#include <QStringList>
#include <utility>
#include <vector>

#include "app/command_registry.h"

namespace zeph {

namespace {
using A = TKeyAction;

TKeyCommand Plain(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return {A::Submit};
    case Qt::Key_Up: return {A::HistoryUp};
    case Qt::Key_Down: return {A::HistoryDown};
    case Qt::Key_Tab: return {A::FocusForward};
    case Qt::Key_PageUp: return {A::LogPageUp};
    case Qt::Key_PageDown: return {A::LogPageDown};
  }
  return {};
}

TKeyCommand WithShift(int key) {
  switch (key) {
    case Qt::Key_Backtab:
    case Qt::Key_Tab: return {A::FocusBackward};
    case Qt::Key_PageUp: return {A::LogPageUp};
    case Qt::Key_PageDown: return {A::LogPageDown};
    case Qt::Key_Up: return {A::LogRowUp};
    case Qt::Key_Down: return {A::LogRowDown};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {A::Submit};
  }
  return {};
}

TKeyCommand WithCtrl(int key) {
  switch (key) {
    case Qt::Key_M:
    case Qt::Key_Return:
    case Qt::Key_Enter: return {A::Submit};
    case Qt::Key_PageUp: return {A::LogPageUp};
    case Qt::Key_PageDown: return {A::LogPageDown};
    case Qt::Key_Home: return {A::LogTop};
    case Qt::Key_End: return {A::LogEnd};
    case Qt::Key_Slash: return {A::ToggleExpand};
    case Qt::Key_A: return {A::SelectAll};
  }
  return {};
}

TKeyCommand WithCtrlShift(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return {A::Submit};
    case Qt::Key_PageUp: return {A::ConsolePageUp};
    case Qt::Key_PageDown: return {A::ConsolePageDown};
    case Qt::Key_Home: return {A::ConsoleTop};
    case Qt::Key_End: return {A::ConsoleEnd};
    case Qt::Key_Up: return {A::ConsoleRowUp};
    case Qt::Key_Down: return {A::ConsoleRowDown};
  }
  return {};
}

// The box's own keys: submitting, the history, the focus and scrolling.
TKeyCommand OwnKey(int key, Qt::KeyboardModifiers held) {
  // Modifier sets are compared exactly. Anything holding Alt gives None here, so Alt+Up, for
  // example, can only match a registry key.
  if (held == Qt::NoModifier) return Plain(key);
  if (held == Qt::ShiftModifier) return WithShift(key);
  if (held == Qt::ControlModifier) return WithCtrl(key);
  if (held == (Qt::ControlModifier | Qt::ShiftModifier)) return WithCtrlShift(key);
  return {};
}

// The registry's input keys, parsed once.
const std::vector<std::pair<QKeySequence, const TCommand*>>& InputKeys() {
  // A function-local static: the parse runs on the first call only. Later calls reuse it, so the
  // registry is read once.
  static const std::vector<std::pair<QKeySequence, const TCommand*>> keys = [] {
    std::vector<std::pair<QKeySequence, const TCommand*>> parsed;
    for (const TCommand& command : Commands()) {
      // input_keys is a space-separated list, and each entry becomes one QKeySequence from its
      // text. A command with two entries appears twice, and any entry matching the pressed key
      // finds it.
      const QString list =
          QString::fromLatin1(command.input_keys.data(), static_cast<qsizetype>(command.input_keys.size()));
      for (const QString& key : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        parsed.emplace_back(QKeySequence(key), &command);
    }
    return parsed;
  }();
  return keys;
}

}  // namespace

TKeyCommand InputKeyCommand(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad flag only says where a digit or Enter came from.
  const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (TKeyCommand own = OwnKey(key, held); own.action != A::None) return own;
  // The pressed key is a one-chord sequence, so only single-chord registry entries can equal it.
  const QKeySequence pressed(QKeyCombination(held, static_cast<Qt::Key>(key)));
  for (const auto& [sequence, command] : InputKeys())
    if (sequence == pressed) return {A::Command, command};
  return {};
}

}  // namespace zeph
