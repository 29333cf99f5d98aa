/*
 * The DCC transfer window shows two QTreeViews in a vertical splitter, one over a receive
 * TTransferModel and one over a send model, both backed by TDccManager. Menu actions,
 * double-clicks and context menus turn the selected rows into transfer ids and hand them to the
 * manager; the window itself only reads entry states to decide whether an action applies.
 * open_path and confirm are function members set in the constructor, and every file opening and
 * yes/no question goes through them. ApplyLayout and StoreLayout move geometry, splitter size and
 * column widths to and from a TWindowLayout.
 */
#include "dcc/widgets/dcc_window.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <filesystem>

#include "settings/preferences.h"
#include "dcc/dangerous_file.h"
#include "dcc/received_file_name.h"
#include "dcc/widgets/transfer_model.h"
#include "platform/cp932.h"
#include "platform/qt/qt_text.h"

namespace zeph {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTitle = "DCCファイル送受信";
constexpr const char* kAllFilesFilter = "すべてのファイル (*.*)";

constexpr auto kReceive = TTransferKind::Receive;
constexpr auto kSend = TTransferKind::Send;
using S = TTransferState;

QString PathText(const fs::path& path) { return QString::fromStdString(path.string()); }
fs::path PathOf(const QString& text) { return fs::path(text.toStdString()); }

bool InStates(S state, std::initializer_list<S> states) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// Widths kept in window.ini; a shorter list leaves the rest as they are.
void SetColumnWidths(QTreeView& view, const std::vector<int>& widths) {
  // Without a model there are no columns, so no width is set.
  int columns = view.model() ? view.model()->columnCount() : 0;
  for (int i = 0; i < columns && i < static_cast<int>(widths.size()); ++i) view.setColumnWidth(i, widths[i]);
}

// The list is resized to the model's column count, so a stored list always matches the columns;
// without a model it becomes empty.
void ReadColumnWidths(const QTreeView& view, std::vector<int>& widths) {
  int columns = view.model() ? view.model()->columnCount() : 0;
  widths.resize(static_cast<size_t>(columns));
  for (int i = 0; i < columns; ++i) widths[static_cast<size_t>(i)] = view.columnWidth(i);
}

}  // namespace

// The order matters. The splitter must exist before BuildPane adds views to it, and both views
// must exist before ApplyLayout sets their widths. The default TWindowLayout only gives a starting
// geometry.
TDccWindow::TDccWindow(TDccManager& manager, const TPreferences& preferences, QWidget* parent)
    : QMainWindow(parent), manager_(manager), preferences_(preferences) {
  setObjectName("Zephlora2DccWindow");
  // These are plain members, so they can be reassigned after construction.
  open_path = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  confirm = [this](const QString& question) {
    return QMessageBox::question(this, QString::fromUtf8("確認"), question, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
  };
  receives_ = new TTransferModel(manager_, preferences_, kReceive, this);
  sends_ = new TTransferModel(manager_, preferences_, kSend, this);
  splitter_ = new QSplitter(Qt::Vertical, this);
  receive_view_ = BuildPane(receives_);
  send_view_ = BuildPane(sends_);
  setCentralWidget(splitter_);
  BuildMenus();
  ApplyLayout(TWindowLayout());
  // The window registers as an observer only once every widget exists; the destructor unregisters
  // it.
  manager_.AddObserver(this);
  UpdateTitle();
}

TDccWindow::~TDccWindow() { manager_.RemoveObserver(this); }

QTreeView* TDccWindow::BuildPane(TTransferModel* model) {
  // Each view is parented to the splitter. Its context menu is the same menu the menu bar holds
  // for that kind, so both act on this view's selection.
  auto* view = new QTreeView(splitter_);
  view->setModel(model);
  view->setRootIsDecorated(false);
  view->setUniformRowHeights(true);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  TTransferKind kind = model->Kind();
  // kind is captured by value, so each lambda knows its pane without inspecting the sender.
  connect(view, &QTreeView::doubleClicked, this, [this, kind](const QModelIndex& index) { Activated(kind, index); });
  // Menu(kind) is looked up only when the menu is requested, because the menus are built after the
  // panes.
  connect(view, &QWidget::customContextMenuRequested, this, [this, view, kind](const QPoint& at) {
    Menu(kind).popup(view->viewport()->mapToGlobal(at));
  });
  splitter_->addWidget(view);
  // The newest entry is the selected one, so that "開始" acts on a new
  // offer without a click first.
  auto select_row = [view](int row) {
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  };
  // Only the last inserted row is selected, and ClearAndSelect drops any earlier selection.
  connect(model, &QAbstractItemModel::rowsInserted, view, [select_row](const QModelIndex&, int, int last) {
    select_row(last);
  });
  // Rows already present when the pane is built are treated the same way.
  if (model->rowCount() > 0) select_row(model->rowCount() - 1);
  return view;
}

void TDccWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QString::fromUtf8("ファイル(&F)"));
  file->addAction(QString::fromUtf8("受信場所を開く"), this, &TDccWindow::OpenRootFolder);
  file->addSeparator();
  file->addAction(QString::fromUtf8("受信ペインの中断・完了アイテムをクリア"), this,
                  [this] { manager_.ClearFinished(kReceive); });
  file->addAction(QString::fromUtf8("送信ペインの中断・完了アイテムをクリア"), this,
                  [this] { manager_.ClearFinished(kSend); });
  file->addSeparator();
  file->addAction(QString::fromUtf8("閉じる(&C)"), this, &QWidget::close);
  // The receive and send menus are kept in members so that the context menus can pop them up as
  // well.
  receive_menu_ = BuildReceiveMenu();
  send_menu_ = BuildSendMenu();
  menuBar()->addMenu(receive_menu_);
  menuBar()->addMenu(send_menu_);
}

QMenu* TDccWindow::BuildReceiveMenu() {
  auto* menu = new QMenu(QString::fromUtf8("受信"), this);
  menu->addAction(QString::fromUtf8("開始"), this, [this] { StartSelected(kReceive); });
  menu->addAction(QString::fromUtf8("受信予約"), this, [this] { QueueSelected(kReceive); });
  menu->addAction(QString::fromUtf8("レジューム"), this, &TDccWindow::ResumeSelected);
  menu->addAction(QString::fromUtf8("中止"), this, [this] { StopSelected(kReceive); });
  menu->addAction(QString::fromUtf8("削除"), this, [this] { RemoveSelected(kReceive); });
  menu->addSeparator();
  menu->addAction(QString::fromUtf8("ディレクトリ名の変更"), this, &TDccWindow::ChangeReceiveFolder);
  menu->addAction(QString::fromUtf8("ファイル名の変更"), this, &TDccWindow::ChangeReceiveFileName);
  menu->addSeparator();
  menu->addAction(QString::fromUtf8("ファイルを実行"), this, [this] { OpenSelected(kReceive); });
  menu->addAction(QString::fromUtf8("受信場所を開く"), this, &TDccWindow::OpenSelectedFolder);
  return menu;
}

QMenu* TDccWindow::BuildSendMenu() {
  auto* menu = new QMenu(QString::fromUtf8("送信"), this);
  menu->addAction(QString::fromUtf8("開始"), this, [this] { StartSelected(kSend); });
  menu->addAction(QString::fromUtf8("送信予約"), this, [this] { QueueSelected(kSend); });
  menu->addAction(QString::fromUtf8("中止"), this, [this] { StopSelected(kSend); });
  menu->addAction(QString::fromUtf8("削除"), this, [this] { RemoveSelected(kSend); });
  menu->addSeparator();
  menu->addAction(QString::fromUtf8("ファイルの変更"), this, &TDccWindow::ChangeSendFile);
  menu->addSeparator();
  menu->addAction(QString::fromUtf8("ファイルを実行"), this, [this] { OpenSelected(kSend); });
  return menu;
}

// Each accessor maps a kind to its pane, and any kind other than Receive gives the send side.
TTransferModel& TDccWindow::Model(TTransferKind kind) const { return kind == kReceive ? *receives_ : *sends_; }
QTreeView& TDccWindow::View(TTransferKind kind) const { return kind == kReceive ? *receive_view_ : *send_view_; }
QMenu& TDccWindow::Menu(TTransferKind kind) const { return kind == kReceive ? *receive_menu_ : *send_menu_; }

// selectedRows gives one index per fully selected row, in selection order; sorting by row hands
// the ids to the manager from top to bottom. Ids rather than rows are passed, and RowOf maps them
// back later.
std::vector<uint64_t> TDccWindow::SelectedIds(TTransferKind kind) const {
  std::vector<uint64_t> ids;
  QModelIndexList rows = View(kind).selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& row : rows) ids.push_back(Model(kind).IdOf(row.row()));
  return ids;
}

// No selected row, or several, gives nullopt, so the single-item actions then do nothing.
std::optional<uint64_t> TDccWindow::SingleSelected(TTransferKind kind) const {
  std::vector<uint64_t> ids = SelectedIds(kind);
  if (ids.size() != 1) return std::nullopt;
  return ids.front();
}

// Each of these actions passes every selected id to the manager, which may be an empty list.
void TDccWindow::StartSelected(TTransferKind kind) { manager_.Start(kind, SelectedIds(kind)); }
void TDccWindow::QueueSelected(TTransferKind kind) { manager_.Queue(kind, SelectedIds(kind)); }
// Resume exists only for receives, so it always reads the receive pane.
void TDccWindow::ResumeSelected() { manager_.Resume(SelectedIds(kReceive)); }
void TDccWindow::StopSelected(TTransferKind kind) { manager_.Stop(kind, SelectedIds(kind)); }
void TDccWindow::RemoveSelected(TTransferKind kind) { manager_.Remove(kind, SelectedIds(kind)); }

void TDccWindow::OpenSelected(TTransferKind kind) {
  for (uint64_t id : SelectedIds(kind)) OpenEntry(kind, id);
}

// Only a finished file is opened; one that runs programs asks first.
void TDccWindow::OpenEntry(TTransferKind kind, uint64_t id) {
  // An id that no longer has a row opens nothing.
  std::optional<size_t> row = manager_.RowOf(kind, id);
  if (!row) return;
  if (kind == kSend) {
    // A send is opened from its source path, and only once it is complete.
    if (manager_.Send(*row).State() == S::Complete) open_path(PathText(manager_.Send(*row).Path()));
    return;
  }
  const TReceiveTransfer& receive = manager_.Receive(*row);
  if (receive.State() != S::Complete) return;
  fs::path path = receive.FilePath();
  std::string name = path.filename().string();
  // WarnsBeforeOpening judges the file by its name alone.
  if (WarnsBeforeOpening(name)) {
    QString question = QString::fromStdString(name) + QString::fromUtf8("\n危険なファイルですが本当に開きますか?");
    if (!confirm(question)) return;
    if (!manager_.RowOf(kind, id)) return;  // removed while asking
  }
  open_path(PathText(path));
}

// This opens the folder of the one selected receive; with none or several selected it does
// nothing.
void TDccWindow::OpenSelectedFolder() {
  std::optional<uint64_t> id = SingleSelected(kReceive);
  std::optional<size_t> row = id ? manager_.RowOf(kReceive, *id) : std::nullopt;
  if (row) open_path(PathText(manager_.Receive(*row).Folder()));
}

// The root receive folder comes from the preferences, not from any entry.
void TDccWindow::OpenRootFolder() { open_path(PathText(ReceiveRootFolder(preferences_))); }

// Only a receive that is waiting, failed or queued may change folder. The manager is told by id,
// because rows can change while the modal dialog is open.
void TDccWindow::ChangeReceiveFolder() {
  std::optional<uint64_t> id = SingleSelected(kReceive);
  std::optional<size_t> row = id ? manager_.RowOf(kReceive, *id) : std::nullopt;
  if (!row || !InStates(manager_.Receive(*row).State(), {S::Waiting, S::Failed, S::Queued})) return;
  // The dialog starts in the current folder, and an empty result means it was cancelled.
  QString chosen = QFileDialog::getExistingDirectory(this, QString::fromUtf8("ファイルの保存場所を選択してください"),
                                                     PathText(manager_.Receive(*row).Folder()));
  if (!chosen.isEmpty()) manager_.SetReceiveFolder(*id, PathOf(chosen));
}

void TDccWindow::ChangeReceiveFileName() {
  std::optional<uint64_t> id = SingleSelected(kReceive);
  std::optional<size_t> row = id ? manager_.RowOf(kReceive, *id) : std::nullopt;
  if (!row || !InStates(manager_.Receive(*row).State(), {S::Waiting, S::Failed, S::Queued})) return;
  const TReceiveTransfer& receive = manager_.Receive(*row);
  // The dialog starts at the offered name inside the current folder, with the name converted from
  // cp932 to UTF-8 for the path. The chosen path is then split back into a folder and a cp932
  // name.
  fs::path at = receive.Folder() / cp932::ToUtf8(receive.OfferedName());
  QString chosen = QFileDialog::getSaveFileName(this, QString::fromUtf8("受信するファイル名の変更"), PathText(at),
                                                QString::fromUtf8(kAllFilesFilter));
  if (chosen.isEmpty()) return;
  fs::path path = PathOf(chosen);
  manager_.SetReceiveFileName(*id, path.parent_path(), cp932::FromUtf8(path.filename().string()));
}

void TDccWindow::ChangeSendFile() {
  std::optional<uint64_t> id = SingleSelected(kSend);
  std::optional<size_t> row = id ? manager_.RowOf(kSend, *id) : std::nullopt;
  // Unlike a receive's folder or name, a send's file may also be changed once it is stopped.
  if (!row || !InStates(manager_.Send(*row).State(), {S::Waiting, S::Failed, S::Stopped, S::Queued})) return;
  QString chosen = QFileDialog::getOpenFileName(this, QString::fromUtf8("送信するファイルの変更"),
                                                PathText(manager_.Send(*row).Path()), QString::fromUtf8(kAllFilesFilter));
  if (!chosen.isEmpty()) manager_.SetSendPath(*id, PathOf(chosen));
}

// On a double-click, a complete entry is opened (receives with the danger prompt), a startable one
// is started, and any other is ignored. The state is read from the manager at the view's row
// number.
void TDccWindow::Activated(TTransferKind kind, const QModelIndex& index) {
  if (!index.isValid()) return;
  uint64_t id = Model(kind).IdOf(index.row());
  S state = kind == kReceive ? manager_.Receive(static_cast<size_t>(index.row())).State()
                             : manager_.Send(static_cast<size_t>(index.row())).State();
  if (state == S::Complete) {
    OpenEntry(kind, id);
    return;
  }
  // Receives start only from Waiting or Queued; sends also start from Failed or Stopped.
  bool starts = kind == kReceive ? InStates(state, {S::Waiting, S::Queued})
                                 : InStates(state, {S::Waiting, S::Failed, S::Stopped, S::Queued});
  if (starts) manager_.Start(kind, std::vector<uint64_t>{id});
}

void TDccWindow::UpdateTitle() {
  QString title = QString::fromUtf8(kTitle) +
                  ToQString(TitleCounts(manager_.TransferringCount(kReceive), manager_.TransferringCount(kSend)));
  // setWindowTitle is called only when the text changes, that is, when the counts suffix changes.
  if (title != title_) {
    title_ = title;
    setWindowTitle(title);
  }
}

void TDccWindow::ApplyLayout(const TWindowLayout& layout) {
  const TWindowRect& at = layout.dcc.rect;
  setGeometry(at.left, at.top, at.Width(), at.Height());
  // The second pane gets whatever is left of the window height, at least 1: a splitter of 300 in a
  // window 200 high gives sizes 300 and 1.
  splitter_->setSizes({layout.dcc_splitter, std::max(at.Height() - layout.dcc_splitter, 1)});
  SetColumnWidths(*receive_view_, layout.dcc.header);
  SetColumnWidths(*send_view_, layout.dcc_send_header);
}

// Only the first splitter size is kept, because ApplyLayout rebuilds the second from the height.
void TDccWindow::StoreLayout(TWindowLayout& layout) const {
  QRect at = geometry();
  layout.dcc.rect = TWindowRect::At(at.left(), at.top(), at.width(), at.height());
  QList<int> sizes = splitter_->sizes();
  if (!sizes.isEmpty()) layout.dcc_splitter = sizes.front();
  ReadColumnWidths(*receive_view_, layout.dcc.header);
  ReadColumnWidths(*send_view_, layout.dcc_send_header);
}

}  // namespace zeph
