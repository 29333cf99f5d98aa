/*
 * Backs the popup-menu settings dialog: a five-column table model over TPopupItem rows, a dialog
 * that edits one item, and the editor dialog that ties them together. The editor copies the menu's
 * items into the model, and its buttons and right-click menu act on the single selected row
 * through the model and shared row helpers. New and Edit open a TPopupItemDialog on a copy of a
 * row and write back only when it is accepted. OK numbers the commands, writes the file, and only
 * on success updates the kept menu and calls on_saved.
 */
#include "macro/widgets/popup_menu_editor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "macro/macro_actions.h"
#include "macro/widgets/button_column.h"
#include "macro/widgets/editor_geometry.h"
#include "platform/qt/qt_text.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

// Header texts by column, in the same order as the column switch in data(); the array length is
// tied to kColumnCount.
const std::array<const char*, TPopupItemModel::kColumnCount> kHeaders = {"階層", "項目名", "動作", "送信先",
                                                                           "動作の情報"};

}  // namespace

// Out-of-range rows are ignored. The new level starts from ShownLevel(item), not the stored level,
// and is clamped to 0..kPopupMaxLevel: with a shown level of 0 and a delta of -1, clamp(-1, 0,
// kPopupMaxLevel) stores 0.
void TPopupItemModel::ChangeLevel(int row, int delta) {
  if (!HasRow(row)) return;
  TPopupItem& item = At(row);
  item.level = std::clamp(ShownLevel(item) + delta, 0, kPopupMaxLevel);
  RowChanged(row);
}

// A valid parent has no children, so the model stays a flat table.
int TPopupItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

// Only the display role has data. Column 0 shows the stored level, while the caption's indent uses
// the shown level.
QVariant TPopupItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !HasRow(index.row()) || role != Qt::DisplayRole) return {};
  const TPopupItem& item = Item(index.row());
  switch (index.column()) {
    case 0: return item.level;
    // Deeper items are indented, as the menu will nest them.
    case 1: return QString(ShownLevel(item) * 2, QChar(' ')) + ToQString(item.caption);
    case 2: return ToQString(item.action);
    case 3: return ToQString(item.target);
    case 4: return ToQString(item.info);
    default: return {};
  }
}

QVariant TPopupItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The bounds check comes before indexing kHeaders, so a section outside 0..4 returns an empty
  // variant.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return QString::fromUtf8(kHeaders[static_cast<size_t>(section)]);
}

// choose_file and choose_word get working defaults here and can be replaced after construction.
// The default word chooser pops a menu under the browse button and returns an empty string when it
// is dismissed.
TPopupItemDialog::TPopupItemDialog(const TPopupItem& item, std::vector<std::string> menu_words, QWidget* parent)
    : QDialog(parent), item_(item), menu_words_(std::move(menu_words)) {
  choose_file = [this](const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(this, caption, {}, filter);
  };
  choose_word = [this](const QStringList& words) {
    QMenu menu(this);
    for (const QString& word : words) menu.addAction(word);
    QAction* chosen = menu.exec(browse_->mapToGlobal(browse_->rect().bottomLeft()));
    return chosen ? chosen->text() : QString();
  };
  setWindowTitle(QString::fromUtf8("ポップアップ項目の編集"));
  auto* form = new QFormLayout(this);
  caption_ = new QLineEdit(ToQString(item.caption), this);
  action_ = new QComboBox(this);
  // Editable with NoInsert: typed text is kept as the current text without being added to the
  // list, and Item() reads currentText().
  action_->setEditable(true);
  action_->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view word : EditorActionWords()) action_->addItem(QString::fromLatin1(word.data(), word.size()));
  action_->setEditText(ToQString(item.action));
  target_ = new QComboBox(this);
  target_->setEditable(true);
  target_->setInsertPolicy(QComboBox::NoInsert);
  target_->addItems({"%a", "%c", "%f", "%n", "%u"});
  target_->setEditText(ToQString(item.target));
  info_ = new QLineEdit(ToQString(item.info), this);
  form->addRow(QString::fromUtf8("項目名(&C):"), caption_);
  form->addRow(QString::fromUtf8("動作(&A):"), action_);
  form->addRow(QString::fromUtf8("送信先(&G):"), target_);
  // browse_ must exist before UpdateBrowse runs below, because UpdateBrowse enables or disables
  // it.
  browse_ = new QPushButton(QString::fromUtf8("参照(&R)..."), this);
  auto* info_row = new QHBoxLayout;
  info_row->addWidget(info_, 1);
  info_row->addWidget(browse_);
  form->addRow(QString::fromUtf8("動作の情報(&B):"), info_row);
  connect(browse_, &QPushButton::clicked, this, &TPopupItemDialog::Browse);
  connect(action_, &QComboBox::currentTextChanged, this, &TPopupItemDialog::UpdateBrowse);
  // Sets the button's state for the starting action; the connection above only reacts to later
  // changes.
  UpdateBrowse();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Words listed for the action come first. Only when there are none and the action, lowered, is
// "menu" (so "MENU" also matches) are the command names passed to the constructor offered.
QStringList TPopupItemDialog::WordsFor(const QString& action) const {
  QStringList words;
  const std::string word = FromQString(action);
  for (std::string_view listed : InfoWordsOf(word)) words << QString::fromLatin1(listed.data(), listed.size());
  if (words.isEmpty() && AsciiLowerText(word) == "menu")
    for (const std::string& name : menu_words_) words << ToQString(name);
  return words;
}

void TPopupItemDialog::UpdateBrowse() {
  const QString action = action_->currentText();
  const TInfoChoice choice = InfoChoiceOf(FromQString(action));
  // Words actions enable the button only when there is at least one word, so the word menu never
  // opens empty.
  browse_->setEnabled(choice == TInfoChoice::Program || choice == TInfoChoice::Sound ||
                      (choice == TInfoChoice::Words && !WordsFor(action).isEmpty()));
}

// The None case leaves chosen empty, so the info field keeps its text.
void TPopupItemDialog::Browse() {
  const QString action = action_->currentText();
  QString chosen;
  switch (InfoChoiceOf(FromQString(action))) {
    case TInfoChoice::Program:
      chosen = choose_file(QString::fromUtf8("実行するファイルを選択"), QString::fromUtf8("実行ファイル (*)"));
      break;
    case TInfoChoice::Sound:
      chosen = choose_file(QString::fromUtf8("サウンドファイルを選択"), QString::fromUtf8("サウンドファイル (*.wav)"));
      break;
    case TInfoChoice::Words: chosen = choose_word(WordsFor(action)); break;
    case TInfoChoice::None: break;
  }
  if (!chosen.isEmpty()) info_->setText(chosen);
}

TPopupItem TPopupItemDialog::Item() const {
  // Starts from the item passed in, so fields the dialog has no control for, such as level, keep
  // their values.
  TPopupItem item = item_;
  item.caption = FromQString(caption_->text());
  item.action = FromQString(action_->currentText());
  item.target = FromQString(target_->currentText());
  item.info = FromQString(info_->text());
  return item;
}

TPopupMenuEditor::TPopupMenuEditor(std::filesystem::path file, const TPopupMenu& menu, const TEditorLayout& layout,
                                   QWidget* parent)
    : QDialog(parent), file_(std::move(file)), menu_(menu) {
  setWindowTitle(QString::fromUtf8("ポップアップメニューの設定"));
  model_ = new TPopupItemModel(this);
  model_->SetItems(menu.items);
  view_ = new QTableView(this);
  view_->setModel(model_);
  // Whole-row single selection: every action works on the one row CurrentRow reports.
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->verticalHeader()->hide();
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QTableView::doubleClicked, this, [this] { EditItem(); });
  connect(view_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu levels(this);
    levels.addAction(QString::fromUtf8("←(&L)"), this, [this] { ChangeLevel(-1); });
    levels.addAction(QString::fromUtf8("→(&R)"), this, [this] { ChangeLevel(1); });
    levels.exec(view_->viewport()->mapToGlobal(at));
  });

  QVBoxLayout* buttons = ButtonColumn(this, {
      {"新規(&N)...", [this] { NewItem(); }},
      {"編集(&E)...", [this] { EditItem(); }},
      {"コピー(&C)", [this] { CopyItem(); }},
      {"削除(&V)", [this] { DeleteItem(); }},
      {"↑(&U)", [this] { MoveItem(-1); }},
      {"↓(&D)", [this] { MoveItem(1); }},
      {"←(&L)", [this] { ChangeLevel(-1); }},
      {"→(&R)", [this] { ChangeLevel(1); }},
      {"デフォルト設定を追加(&I)", [this] { AddDefaults(); }},
  });

  auto* row = new QHBoxLayout;
  row->addWidget(view_, 1);
  row->addLayout(buttons);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &TPopupMenuEditor::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addLayout(row);
  column->addWidget(new QLabel(QString::fromUtf8("右クリックで階層を変更できます"), this));
  column->addWidget(box);
  // Applied last, once the view and button column are in the layout.
  ApplyEditorLayout(*this, *view_, layout);
}

TEditorLayout TPopupMenuEditor::Layout() const {
  // Reads the dialog and view back into a TEditorLayout over the model's five columns.
  return EditorLayoutOf(*this, *view_, TPopupItemModel::kColumnCount);
}

void TPopupMenuEditor::NewItem() {
  TPopupItem fresh;
  // New items start with "%a" as the target and the selected row's level, so they join that row's
  // nesting.
  fresh.target = "%a";
  int row = CurrentRow(*view_);
  if (row >= 0) fresh.level = model_->Item(row).level;
  TPopupItemDialog dialog(fresh, menu_words, this);
  // Inserts after the selected row, or at position -1 when nothing is selected (the position
  // AddDefaults also uses), then selects the row that Insert returns. Cancel inserts nothing.
  if (dialog.exec() == QDialog::Accepted) SelectRow(*view_, model_->Insert(row < 0 ? -1 : row + 1, dialog.Item()));
}

void TPopupMenuEditor::EditItem() {
  int row = CurrentRow(*view_);
  // Without a selection there is nothing to edit. Cancelling leaves the row as it was.
  if (row < 0) return;
  TPopupItemDialog dialog(model_->Item(row), menu_words, this);
  if (dialog.exec() == QDialog::Accepted) model_->SetItem(row, dialog.Item());
}

void TPopupMenuEditor::CopyItem() { CopyCurrentRow(*view_, *model_); }

void TPopupMenuEditor::DeleteItem() { DeleteCurrentRow(*view_, *model_); }

void TPopupMenuEditor::MoveItem(int delta) { MoveCurrentRow(*view_, *model_, delta); }

void TPopupMenuEditor::ChangeLevel(int delta) {
  int row = CurrentRow(*view_);
  if (row >= 0) model_->ChangeLevel(row, delta);
}

void TPopupMenuEditor::AddDefaults() {
  // Each default item is inserted at -1 in order; this loop does not check for items already
  // present.
  for (const TPopupItem& item : DefaultPopupItems()) model_->Insert(-1, item);
}

// On a failed save the warning is shown and the dialog stays open, leaving menu_ unchanged. menu_
// is replaced before on_saved runs, so Menu() already returns the saved menu inside that callback.
void TPopupMenuEditor::accept() {
  TPopupMenu menu{model_->Items()};
  AssignCommandIds(&menu);
  if (!SavePopupMenu(file_, menu)) {
    QMessageBox::warning(this, windowTitle(), QString::fromUtf8("ポップアップメニューを保存できませんでした"));
    return;
  }
  menu_ = std::move(menu);
  if (on_saved) on_saved(menu_);
  QDialog::accept();
}

}  // namespace zeph
