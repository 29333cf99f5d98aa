/*
 * The theme tab of the settings: a name box with a save button, the list of themes found in the
 * working view's folders, three load buttons and a delete button. ListThemes refills entries_ and
 * the list widget together, so a list row picks the entry of the same index; every save and delete
 * rebuilds the list, and UpdateButtons runs after each rebuild, edit or selection change. Loads
 * write into working_.Settings() and then tell working_ through Reloaded, with FormatsLoaded
 * emitted when message formats were among them. The delete confirmation and the pre-save hook are
 * replaceable functions.
 */
#include "display/widgets/theme_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "display/widgets/working_view.h"
#include "platform/qt/qt_text.h"

namespace zeph {

namespace {

// Only Ok counts as yes; Cancel or any other way of closing the box returns false, so nothing is
// deleted.
bool AskDelete(QWidget* parent) {
  return QMessageBox::question(parent, QString::fromUtf8("確認"), QString::fromUtf8("テーマを削除します"),
                               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace

TThemePage::TThemePage(TWorkingView& working, QWidget* parent)
    : QWidget(parent), working_(working), confirm_delete_([this] { return AskDelete(this); }) {
  name_ = new QLineEdit;
  save_ = new QPushButton(QString::fromUtf8("現在の設定をテーマとして保存(&S)"));
  list_ = new QListWidget;
  auto* name_label = new QLabel(QString::fromUtf8("テーマ名(&N):"));
  // The label's &-letter moves the focus to its buddy.
  name_label->setBuddy(name_);
  auto* list_label = new QLabel(QString::fromUtf8("テーマの一覧(&L):"));
  list_label->setBuddy(list_);
  // Each load button is described by its label and the parts of a theme it loads.
  struct TLoad {
    const char* text;
    bool view;
    bool formats;
  };
  auto* buttons = new QVBoxLayout;
  for (TLoad load : {TLoad{"すべて読み込む(&L)", true, true}, TLoad{"表示設定を読み込む(&V)", true, false},
                     TLoad{"メッセージを読み込む(&F)", false, true}}) {
    auto* button = new QPushButton(QString::fromUtf8(load.text));
    // The lambda captures load by value, so each button keeps its own flags after the loop ends.
    connect(button, &QPushButton::clicked, this, [this, load] { LoadSelected(load.view, load.formats); });
    load_buttons_.push_back(button);
    buttons->addWidget(button);
  }
  delete_ = new QPushButton(QString::fromUtf8("削除(&D)"));
  buttons->addWidget(delete_);
  buttons->addStretch();

  auto* name_row = new QHBoxLayout;
  name_row->addWidget(name_label);
  // Stretch 1 gives the spare width to the name box rather than the label or the button.
  name_row->addWidget(name_, 1);
  name_row->addWidget(save_);
  auto* list_row = new QHBoxLayout;
  list_row->addWidget(list_, 1);
  list_row->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(name_row);
  layout->addWidget(list_label);
  // The list row takes all spare height.
  layout->addLayout(list_row, 1);

  // Typing a name and moving the selection both re-evaluate which buttons are enabled.
  connect(name_, &QLineEdit::textChanged, this, &TThemePage::UpdateButtons);
  connect(list_, &QListWidget::currentRowChanged, this, &TThemePage::UpdateButtons);
  connect(save_, &QPushButton::clicked, this, &TThemePage::SaveNamed);
  connect(delete_, &QPushButton::clicked, this, &TThemePage::DeleteSelected);
  // Filled during construction, so the buttons start out enabled or disabled to match.
  ListThemes();
}

void TThemePage::ListThemes() {
  // Row n of the widget and entries_[n] come from the same pass, which Selected relies on.
  entries_ = zeph::ListThemes(working_.Folders());
  list_->clear();
  for (const TThemeEntry& entry : entries_) list_->addItem(ToQString(entry.text));
  UpdateButtons();
}

const TThemeEntry* TThemePage::Selected() const {
  int row = list_->currentRow();
  // currentRow is -1 with nothing selected, which yields null.
  return row >= 0 && row < static_cast<int>(entries_.size()) ? &entries_[static_cast<size_t>(row)] : nullptr;
}

void TThemePage::LoadSelected(bool view, bool formats) {
  const TThemeEntry* entry = Selected();
  // Nothing is reported unless an entry is selected and LoadTheme succeeds.
  if (!entry || !LoadTheme(*entry, view, formats, &working_.Settings())) return;
  working_.Reloaded(view, formats);
  if (formats) emit FormatsLoaded();
}

void TThemePage::SaveNamed() {
  std::string name = FromQString(name_->text());
  // Invalid names are ignored here; UpdateButtons also keeps the save button disabled for them.
  if (!IsValidThemeName(name)) return;
  // The hook runs before SaveTheme reads the working settings, so edits held by other pages are
  // saved too.
  if (before_save_) before_save_();
  SaveTheme(working_.Folders(), name, working_.Settings());
  ListThemes();
}

void TThemePage::DeleteSelected() {
  const TThemeEntry* entry = Selected();
  // The confirmation is asked last, so an entry that cannot be deleted never brings up the
  // question.
  if (!entry || !entry->Deletable() || !confirm_delete_()) return;
  DeleteTheme(*entry);
  ListThemes();
}

void TThemePage::UpdateButtons() {
  save_->setEnabled(IsValidThemeName(FromQString(name_->text())));
  const TThemeEntry* entry = Selected();
  for (QPushButton* button : load_buttons_) button->setEnabled(entry != nullptr);
  // The same two checks as DeleteSelected, so the button is enabled only where deleting can
  // happen.
  delete_->setEnabled(entry && entry->Deletable());
}

}  // namespace zeph
