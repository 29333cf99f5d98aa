/*
 * Builds a one-row search bar and turns its buttons, box edits, kana switch and keys into calls on
 * the public callbacks; every callback is checked for being set before it is called. Key presses
 * in the box are filtered here. Enter, the arrows and Esc are handled directly, and other keys go
 * through the input key table to `command`. ShowCount only displays a count the owner computes,
 * and Words splits the box text with the shared search-word splitter.
 */
#include "app/widgets/search_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/search_words.h"
#include "platform/qt/qt_text.h"

namespace zeph {

TSearchPanel::TSearchPanel(QWidget* parent)
    : QWidget(parent),
      box_(new QLineEdit(this)),
      kana_(new QCheckBox(QStringLiteral("かなを区別しない"), this)),
      count_(new QLabel(this)) {
  setObjectName(QStringLiteral("Zephlora2SearchPanel"));
  box_->setObjectName(QStringLiteral("Zephlora2SearchBox"));
  auto* previous = new QToolButton(this);
  auto* next = new QToolButton(this);
  auto* close = new QToolButton(this);
  previous->setText(QStringLiteral("前を検索"));
  next->setText(QStringLiteral("次を検索"));
  close->setText(QStringLiteral("×"));
  close->setToolTip(QStringLiteral("閉じる"));
  connect(previous, &QToolButton::clicked, this, [this] { if (find) find(false); });
  connect(next, &QToolButton::clicked, this, [this] { if (find) find(true); });
  connect(close, &QToolButton::clicked, this, [this] { if (close_requested) close_requested(); });
  connect(box_, &QLineEdit::textChanged, this, [this] { if (words_changed) words_changed(Words()); });
  connect(kana_, &QCheckBox::toggled, this, [this](bool kana) { if (kana_changed) kana_changed(kana); });
  kana_->setFocusPolicy(Qt::NoFocus);  // the focus cycle knows the box only
  // Installing the filter lets eventFilter see the box's keys before the line edit handles them.
  box_->installEventFilter(this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(new QLabel(QStringLiteral("検索:"), this));
  layout->addWidget(box_, 1);
  layout->addWidget(count_);
  layout->addWidget(kana_);
  layout->addWidget(previous);
  layout->addWidget(next);
  layout->addWidget(close);
}

// With no value the label is emptied. For example, 12 matches with complete false shows "12 件…",
// and with complete true it shows "12 件".
void TSearchPanel::ShowCount(std::optional<size_t> matches, bool complete) {
  if (!matches) {
    count_->clear();
    return;
  }
  // "…" while the count goes on.
  count_->setText(QStringLiteral("%1 件%2").arg(*matches).arg(complete ? QString() : QStringLiteral("…")));
}

QString TSearchPanel::CountText() const { return count_->text(); }

std::vector<std::string> TSearchPanel::Words() const { return SplitSearchWords(FromQString(box_->text())); }

bool TSearchPanel::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the box are taken here; every other event goes to the base filter
  // unchanged.
  if (watched != box_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  // Enter with Control or Alt is left to the key table below, while Shift alone only flips the
  // search direction.
  const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
  if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    if (find) find(!shift);
    return true;
  }
  // The arrows count only without any modifier, so Shift+Up and the like fall through to the key
  // table.
  if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
    if (find) find(key->key() == Qt::Key_Down);
    return true;
  }
  if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Escape) {
    if (close_requested) close_requested();
    return true;
  }
  // Select-all, submit and keys the table doesn't know stay with the line edit. For any other
  // action, a true result from `command` eats the key, while false, or no `command` set, lets the
  // box receive it.
  const TKeyCommand command_key = InputKeyCommand(key->key(), key->modifiers());
  switch (command_key.action) {
    case TKeyAction::None:
    case TKeyAction::SelectAll:
    case TKeyAction::Submit:
      return QWidget::eventFilter(watched, event);
    default:
      return command && command(command_key);
  }
}

}  // namespace zeph
