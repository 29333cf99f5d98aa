/*
 * Builds a find dialog for a single log view, with its case, kana and wrap boxes preset from the
 * given options and the direction always starting downward. Each press of the default "next"
 * button reads the text and boxes as they stand at that moment and passes them to the view's Find,
 * which selects and reveals the match. Options() reads back only the three boxes for the owner to
 * store; the chosen direction is not kept.
 */
#include "display/widgets/log_find_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "display/widgets/log_view.h"
#include "platform/qt/qt_text.h"

namespace zeph {

// The view is held by reference, so it must outlive the dialog.
TLogFindDialog::TLogFindDialog(TLogView& view, const TFindOptions& options, QWidget* parent)
    : QDialog(parent), view_(view) {
  setWindowTitle(QStringLiteral("検索"));
  text_ = new QLineEdit(this);
  auto* label = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
  label->setBuddy(text_);
  case_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
  case_->setChecked(options.match_case);
  kana_ = new QCheckBox(QStringLiteral("かなを区別しない(&K)"), this);
  kana_->setChecked(options.kana);
  wrap_ = new QCheckBox(QStringLiteral("最後まで検索したら最初に戻る(&R)"), this);
  wrap_->setChecked(options.wrap);
  auto* direction = new QGroupBox(QStringLiteral("方向"), this);
  up_ = new QRadioButton(QStringLiteral("上へ(&U)"), direction);
  down_ = new QRadioButton(QStringLiteral("下へ(&D)"), direction);
  // Direction is not part of TFindOptions, so every new dialog searches downward until the user
  // picks up.
  down_->setChecked(true);
  auto* direction_row = new QHBoxLayout(direction);
  direction_row->addWidget(up_);
  direction_row->addWidget(down_);
  note_ = new QLabel(this);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* next = buttons->addButton(QStringLiteral("次を検索(&F)"), QDialogButtonBox::ActionRole);
  QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
  next->setDefault(true);
  // Disabled until text is typed; the lambda below enables it for any non-empty text and disables
  // it again when the box is emptied.
  next->setEnabled(false);
  connect(text_, &QLineEdit::textChanged, next, [next](const QString& text) { next->setEnabled(!text.isEmpty()); });
  connect(next, &QPushButton::clicked, this, &TLogFindDialog::FindNext);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(text_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  auto* fold_row = new QHBoxLayout;
  fold_row->addWidget(case_);
  fold_row->addWidget(kana_);
  fold_row->addStretch(1);
  layout->addLayout(fold_row);
  layout->addWidget(wrap_);
  layout->addWidget(direction);
  layout->addWidget(note_);
  layout->addWidget(buttons);
}

TFindOptions TLogFindDialog::Options() const {
  return {.match_case = case_->isChecked(), .wrap = wrap_->isChecked(), .kana = kana_->isChecked()};
}

bool TLogFindDialog::FindNext() {
  // The Qt text is converted once per find into the std::string the view searches.
  const std::string text = FromQString(text_->text());
  const TFoldOptions fold{.match_case = case_->isChecked(), .kana = kana_->isChecked()};
  // The empty check still guards direct calls to this public method, where the disabled button
  // does not apply; Find is then never reached.
  bool found = !text.empty() && view_.Find(text, fold, down_->isChecked(), wrap_->isChecked());
  // A success clears the note, so an earlier "not found" does not linger after a later hit.
  note_->setText(found ? QString() : QStringLiteral("見つかりませんでした"));
  return found;
}

}  // namespace zeph
