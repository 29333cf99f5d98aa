/*
 * Edits a server's channel entries in a table, one row per entry, and its auto-op masks in a lines
 * box below. The constructor fills the table from the config, ties the column widths to the shared
 * vector and wires the add and remove buttons. Channels and AutoOpMasks read the edited state back
 * when the sheet is accepted. Cells are made by the small helpers here, as text cells that may be
 * read-only or as check boxes. They are read back by matching helpers that tolerate a missing
 * item.
 */
#include "app/widgets/server_channel_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "app/widgets/column_widths.h"
#include "app/widgets/lines_box.h"
#include "platform/qt/qt_text.h"

namespace zeph {
namespace {

// These are the column indexes in table order, and kColumnCount sizes the table. A new column goes
// before kColumnCount and also needs a header label and a cell in AddRow and Channels.
enum TColumn { kName, kKey, kMode, kAutoJoin, kUpdate, kConsole, kKeyword, kColumnCount };

QTableWidgetItem* TextCell(const std::string& text, bool editable) {
  auto* cell = new QTableWidgetItem(ToQString(text));
  // Clearing only the editable flag keeps the cell enabled and selectable, so a fixed name still
  // highlights with its row.
  if (!editable) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  return cell;
}

QTableWidgetItem* SwitchCell(bool on) {
  auto* cell = new QTableWidgetItem;
  // The flags are set outright rather than added to, which leaves out editing, so the cell is
  // toggled by its check box instead of taking text.
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  cell->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return cell;
}

// The text is trimmed, and a cell that was never set reads as "", so a row with a missing name is
// skipped by Channels.
std::string TextOf(const QTableWidget& table, int row, int column) {
  const QTableWidgetItem* cell = table.item(row, column);
  return cell ? FromQString(cell->text().trimmed()) : std::string();
}

// A missing cell counts as off.
bool IsOn(const QTableWidget& table, int row, int column) {
  const QTableWidgetItem* cell = table.item(row, column);
  return cell && cell->checkState() == Qt::Checked;
}

}  // namespace

TServerChannelPage::TServerChannelPage(const TServerConfig& config, std::vector<int>& widths, QWidget* parent)
    : QWidget(parent), table_(new QTableWidget(0, kColumnCount, this)) {
  auto* layout = new QVBoxLayout(this);
  table_->setHorizontalHeaderLabels({Q("チャンネル名"), Q("キー"), Q("モード"), Q("自動参加"), Q("更新"),
                                     Q("コンソール"), Q("キーワード")});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows from the config get read-only names; only rows made by the add button can be named.
  for (const TChannelConfig& channel : config.channels) AddRow(channel, false);
  KeepColumnWidths(*table_->horizontalHeader(), widths);
  layout->addWidget(table_);

  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(Q("追加(&A)"), this);
  auto* remove = new QPushButton(Q("削除(&D)"), this);
  connect(add, &QPushButton::clicked, this, &TServerChannelPage::AddNewRow);
  connect(remove, &QPushButton::clicked, this, &TServerChannelPage::RemoveSelectedRows);
  buttons->addStretch();
  buttons->addWidget(add);
  buttons->addWidget(remove);
  layout->addLayout(buttons);

  layout->addWidget(new QLabel(Q("自動オペレータのマスク (1行に1つ)"), this));
  masks_ = LinesBox(config.auto_op_masks, this);
  layout->addWidget(masks_);
}

// An existing entry keeps its name: renaming would be a different channel
// with the old one's log and settings.
void TServerChannelPage::AddRow(const TChannelConfig& channel, bool name_editable) {
  // Appends at the end, so rows keep the config's order and Channels returns them in that order.
  const int row = table_->rowCount();
  table_->insertRow(row);
  table_->setItem(row, kName, TextCell(channel.name, name_editable));
  table_->setItem(row, kKey, TextCell(channel.password, true));
  table_->setItem(row, kMode, TextCell(channel.mode, true));
  table_->setItem(row, kAutoJoin, SwitchCell(channel.auto_join));
  table_->setItem(row, kUpdate, SwitchCell(channel.update));
  table_->setItem(row, kConsole, SwitchCell(channel.console));
  table_->setItem(row, kKeyword, SwitchCell(channel.keyword));
}

void TServerChannelPage::AddNewRow() {
  // A new entry starts from what NewChannelConfig gives for an empty name, with the mode preset to
  // "+sn".
  TChannelConfig channel = NewChannelConfig(std::string(), true);
  channel.mode = "+sn";
  AddRow(channel, true);
  // The new row's name cell is made current and opened for editing at once, so the user types the
  // name first; a row left nameless is dropped by Channels.
  table_->setCurrentCell(table_->rowCount() - 1, kName);
  table_->editItem(table_->item(table_->rowCount() - 1, kName));
}

void TServerChannelPage::RemoveSelectedRows() {
  // Rows are sorted high to low so that removing one doesn't shift the indexes still to be
  // removed. For example, selected rows 2 and 5 remove 5 and then 2. The set also merges duplicate
  // indexes.
  std::set<int, std::greater<>> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.insert(index.row());
  // Falls back to the current row when no full row is selected; a current row of -1 means there is
  // none, and nothing is removed.
  if (rows.empty() && table_->currentRow() >= 0) rows.insert(table_->currentRow());
  for (int row : rows) table_->removeRow(row);
}

std::vector<TChannelConfig> TServerChannelPage::Channels() const {
  std::vector<TChannelConfig> channels;
  for (int row = 0; row < table_->rowCount(); ++row) {
    TChannelConfig channel;
    channel.name = TextOf(*table_, row, kName);
    // A nameless row, such as an added row never filled in, is skipped before its other cells are
    // read.
    if (channel.name.empty()) continue;
    channel.password = TextOf(*table_, row, kKey);
    channel.mode = TextOf(*table_, row, kMode);
    channel.auto_join = IsOn(*table_, row, kAutoJoin);
    channel.update = IsOn(*table_, row, kUpdate);
    channel.console = IsOn(*table_, row, kConsole);
    channel.keyword = IsOn(*table_, row, kKeyword);
    channels.push_back(std::move(channel));
  }
  return channels;
}

std::vector<std::string> TServerChannelPage::AutoOpMasks() const { return LinesOf(masks_); }

}  // namespace zeph
