/*
 * The main window. It builds the panes: a stack of per-node logs over the input line, the console,
 * a stack of member lists, and the server tree, held in three splitters. It also builds the menus
 * and the tray, then registers as the world's view and as the command registry's window and asker.
 * The world calls back to add, change, show and remove nodes; log views and member lists are made
 * on a node's first showing and kept by node id until it is removed. Flashes, blinking tray icons,
 * notifications and sounds reach a user who is elsewhere. Closing happens in two rounds: the first
 * close hides the window and starts the shutdown, and only after its callback does a close go
 * through.
 */
#include "app/widgets/main_frame.h"

#include <algorithm>

#include <QActionGroup>
#include <QFileDialog>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "app/application.h"
#include "app/command_registry.h"
#include "app/widgets/help_key.h"
#include "app/irc_link_open.h"
#include "platform/qt/desktop_notifications.h"
#include "app/widgets/mode_dialog.h"
#include "app/main_commands.h"
#include "app/tray_text.h"
#include "app/window_snap.h"
#include "app/widgets/certificate_dialog.h"
#include "app/widgets/log_view_factory.h"
#include "app/widgets/reply_window_host.h"
#include "display/widgets/color_effect_dialog.h"
#include "display/widgets/color_button.h"
#include "display/widgets/history_window.h"
#include "engine/widgets/member_info_window.h"
#include "engine/widgets/protocol_log_window.h"
#include "app/widgets/member_list_model.h"
#include "app/widgets/server_tree_model.h"
#include "app/widgets/settings_dialogs.h"
#include "app/widgets/text_prompt.h"
#include "dcc/widgets/dcc_windows.h"
#include "display/theme_files.h"
#include "display/widgets/log_file_commands.h"
#include "display/widgets/screen_look.h"
#include "macro/unit_macro_host.h"
#include "platform/qt/global_hot_key.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/qt_text.h"
#include "platform/version.h"
#include "protocol/command_line.h"

namespace zeph {
namespace {

// Indexes into tray_icons_, in the order BuildTray fills them.
enum TTrayIconKind { kTrayNormal = 0, kTrayFlash = 1, kTrayBlink = 2 };

// The three tray icons, drawn: plain, and two signal colours.
QIcon TrayIconOf(QColor colour) {
  // A 16×16 transparent pixmap. The circle is inset one pixel so the pen is not clipped at the
  // edges.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(QColor(0x30, 0x30, 0x30));
  painter.drawEllipse(1, 1, 14, 14);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("Z"));
  return QIcon(pixmap);
}

}  // namespace

CMainFrame::CMainFrame(TApplication& app, QWidget* parent)
    : QMainWindow(parent), app_(app), world_(app.World()), layout_(app.WindowLayout().main) {
  setObjectName(QStringLiteral("CMainFrame"));
  tree_model_ = std::make_unique<TServerTreeModel>(world_);
  // confirm and ask_text are replaceable members. Confirm, AskText and AskYesNo all go through
  // them, and these defaults show Qt dialogs.
  confirm = [this](const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.button(QMessageBox::Cancel)->setText(Q("キャンセル"));
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
  };
  ask_text = [this](const QString& title, const QString& label, const QString& text, bool* ok) {
    return PromptText(this, title, label, text, ok);
  };
  BuildPanes();
  BuildMenus();
  BuildTray();
  notifications_ = std::make_unique<TDesktopNotifications>();
  WireInput();
  // While blinking, each second swaps the tray icon between the blink and normal ones and asks the
  // desktop for a 500 ms alert, until StopTitleSignals stops the timer.
  blink_timer_.setInterval(1000);
  connect(&blink_timer_, &QTimer::timeout, this, [this] {
    blink_phase_ = !blink_phase_;
    SetTrayIcon(blink_phase_ ? kTrayBlink : kTrayNormal);
    QApplication::alert(this, 500);
  });
  world_.SetView(this);
  // Filters every event of the application; the destructor removes the filter first of all.
  qApp->installEventFilter(this);
  setWindowTitle(Q(kProductName));
  ConnectMacros();
  app_.Commands().SetWindow(this);
  app_.Commands().SetAsker(this);
  // hot_key_ is a child of this window, so Qt deletes it. Pressing it brings the window back even
  // from the tray.
  hot_key_ = new TGlobalHotKey(this);
  hot_key_->pressed = [this] { RestoreAndActivate(); };
  FollowHotKey();
  preference_subscription_ = world_.PreferenceNotice().Subscribe([this] { FollowPreferences(); });
  view_subscription_ = app_.ViewNotice().Subscribe([this] { ApplyLook(); });
  UpdateActions();
}

CMainFrame::~CMainFrame() {
  // Unhooked first, so no event, macro or command reaches the window while it is being torn down.
  qApp->removeEventFilter(this);
  DisconnectMacros();
  app_.Commands().SetWindow(nullptr);
  app_.Commands().SetAsker(nullptr);
  // The windows of the models go before the models' owners.
  reply_host_.reset();
  member_windows_.reset();
  protocol_logs_.reset();
  // These are guarded pointers: data() is null if the window already went, and deleting null does
  // nothing.
  delete keyword_history_.data();
  delete url_history_.data();
  world_.SetView(nullptr);
  // The views let go of their line stores and member lists first.
  member_models_.clear();
  for (auto& [id, view] : log_views_) delete view.data();
  // console_ was created without a parent and later taken in by the splitter. Deleting it here
  // happens while the world is still alive, before QMainWindow deletes its children.
  delete console_;
}

// --- Panes -------------------------------------------------------------------

void CMainFrame::BuildPanes() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(1);

  // The search panel stays hidden until a search opens it.
  search_panel_ = new TSearchPanel(central);
  search_panel_->SearchBox().setObjectName(QStringLiteral("SearchBox"));
  search_panel_->hide();
  outer->addWidget(search_panel_);

  root_splitter_ = new QSplitter(Qt::Horizontal, central);
  root_splitter_->setObjectName(QStringLiteral("Splitter.Root"));
  outer->addWidget(root_splitter_, 1);

  // The log side: the current log over the input line, and the console.
  log_splitter_ = new QSplitter(Qt::Vertical);
  log_splitter_->setObjectName(QStringLiteral("Splitter.Log"));
  auto* current = new QWidget;
  auto* current_layout = new QVBoxLayout(current);
  current_layout->setContentsMargins(0, 0, 0, 0);
  current_layout->setSpacing(1);
  // The empty page is what the log stack shows while no node has a view.
  logs_ = new QStackedWidget(current);
  empty_log_ = new QWidget(logs_);
  logs_->addWidget(empty_log_);
  current_layout->addWidget(logs_, 1);
  input_ = new TInputBox(current);
  input_->setObjectName(QStringLiteral("InputLine"));
  current_layout->addWidget(input_);
  log_splitter_->addWidget(current);
  look_whole_line_ = world_.Preferences().WholeLine;
  // look_ is shared by the console, every log view and every member model. The whole-line flag is
  // kept beside the look built from it.
  look_ = ApplyViewSettings(app_.ViewSettings(), app_.ThemeFolders(), look_whole_line_);
  // Parentless here; addWidget below puts it into the log splitter.
  console_ = MakeLogView(world_.Console(), true, look_, world_.Preferences(), nullptr);
  console_->setObjectName(QStringLiteral("Console"));
  ListenTo(console_);
  log_splitter_->addWidget(console_);
  log_side_ = log_splitter_;

  // The tree side: the member list and the server tree.
  info_splitter_ = new QSplitter(Qt::Vertical);
  info_splitter_->setObjectName(QStringLiteral("Splitter.Info"));
  members_ = new QStackedWidget;
  empty_members_ = new QWidget(members_);
  members_->addWidget(empty_members_);
  tree_view_ = new QTreeView;
  tree_view_->setObjectName(QStringLiteral("ServerTree"));
  tree_view_->setHeaderHidden(true);
  tree_view_->setIndentation(16);
  tree_view_->setUniformRowHeights(true);
  tree_view_->setModel(tree_model_.get());
  connect(tree_view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            TUnit* unit = tree_model_->UnitAt(index);
            if (unit && (unit != world_.SelectedUnit() || tree_model_->TargetAt(index) != world_.SelectedTarget()))
              world_.Select(unit, tree_model_->TargetAt(index));
          });
  info_splitter_->addWidget(members_);
  info_splitter_->addWidget(tree_view_);
  tree_side_ = info_splitter_;
  ApplyPaneLook();

  root_splitter_->addWidget(log_side_);
  root_splitter_->addWidget(tree_side_);
  // Panes cannot collapse to zero, and each drag of a handle is reported to SplitterMoved.
  for (QSplitter* splitter : {root_splitter_, info_splitter_, log_splitter_}) {
    splitter->setChildrenCollapsible(false);
    connect(splitter, &QSplitter::splitterMoved, this, &CMainFrame::SplitterMoved);
  }
  setCentralWidget(central);
  ArrangeSplitters();
}

// Each splitter keeps one pane at its stored size and gives the rest to the
// other. The sizes live in the layout and change only when the user drags a
// splitter, so opening and closing the window never moves them.
void CMainFrame::ArrangeSplitters() {
  const TPreferences& prefs = world_.Preferences();
  // Keeps SplitterMoved from storing sizes while this method sets them.
  arranging_ = true;
  // insertWidget on a widget already in the splitter moves it, so index 0 or 1 picks its side.
  root_splitter_->insertWidget(prefs.InvertLogAndList ? 0 : 1, tree_side_);
  info_splitter_->insertWidget(prefs.InvertMemberAndTree ? 0 : 1, tree_view_);
  root_splitter_->setStretchFactor(root_splitter_->indexOf(log_side_), 1);
  root_splitter_->setStretchFactor(root_splitter_->indexOf(tree_side_), 0);
  info_splitter_->setStretchFactor(info_splitter_->indexOf(members_), 1);
  info_splitter_->setStretchFactor(info_splitter_->indexOf(tree_view_), 0);
  // The log splitter is not swappable: the current log stays at 0 and the console at 1.
  log_splitter_->setStretchFactor(0, 1);
  log_splitter_->setStretchFactor(1, 0);
  auto place = [](QSplitter* splitter, QWidget* kept, int size) {
    // Before the window is shown, the width can be 0. Then the total becomes size + 200: a stored
    // 180 gives 380, with 180 for the kept pane and 380 − 180 − handle width for the other.
    int total = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    if (total <= size) total = size + 200;
    QList<int> sizes{0, 0};
    sizes[splitter->indexOf(kept)] = size;
    // 1 − index is the other pane because each splitter holds exactly two widgets.
    sizes[1 - splitter->indexOf(kept)] = total - size - splitter->handleWidth();
    splitter->setSizes(sizes);
  };
  place(root_splitter_, tree_side_, layout_.splitter_root);
  place(info_splitter_, tree_view_, layout_.splitter_info);
  place(log_splitter_, console_, layout_.splitter_log);
  arranging_ = false;
}

void CMainFrame::SplitterMoved() {
  if (arranging_) return;
  // Each kept pane is found with indexOf, so its size is stored correctly even when inverted.
  layout_.splitter_root = root_splitter_->sizes()[root_splitter_->indexOf(tree_side_)];
  layout_.splitter_info = info_splitter_->sizes()[info_splitter_->indexOf(tree_view_)];
  layout_.splitter_log = log_splitter_->sizes()[log_splitter_->indexOf(console_)];
}

QWidget* CMainFrame::LogViewOf(TTreeNode& node) {
  // operator[] adds a null entry for a new id, so the view is made on first use. A view deleted
  // elsewhere also leaves the pointer null, and a new one is made.
  QPointer<QWidget>& view = log_views_[node.Id()];
  if (!view) {
    view = MakeLogView(node.Log(), false, look_, world_.Preferences(), logs_);
    ListenTo(view);
    logs_->addWidget(view);
  }
  return view;
}

QWidget* CMainFrame::CurrentLogView() const { return logs_->currentWidget(); }

// Deletes the node's log view, member list and member model. Ids without them are skipped.
void CMainFrame::ForgetNode(TNodeId id) {
  if (auto it = log_views_.find(id); it != log_views_.end()) {
    delete it->second.data();
    log_views_.erase(it);
  }
  if (auto it = member_views_.find(id); it != member_views_.end()) {
    delete it->second.data();
    member_views_.erase(it);
  }
  member_models_.erase(id);
}

bool CMainFrame::SubmitLine(const QString& text, bool as_notice, bool as_action) {
  // Any attempt to send stops the title and tray signals, even one refused below.
  StopTitleSignals();
  TUnit* unit = world_.SelectedUnit();
  // Returning false keeps the text in the input box. With no server selected or an empty line,
  // nothing is sent.
  if (!unit || text.isEmpty()) return false;
  return ::zeph::SubmitInput(*unit, world_.SelectedTarget(), FromQString(text), as_notice, as_action, true);
}

void CMainFrame::ListenTo(QWidget* widget) {
  if (auto* view = qobject_cast<TLogView*>(widget)) {
    view->SetViewListener(this);
    // The console mixes every unit's lines: a nick there names nobody.
    if (view != console_) view->SetNickListener(this);
    view->SetLinkListener(this);
    // Highlight counts are shown only for the log that is on screen.
    connect(view, &TLogView::HighlightCountChanged, this, [this, view] {
      if (view == CurrentLog()) ShowSearchCount(*view);
    });
  }
}

// Log URLs open as openurl opens them, the way the user chose.
void CMainFrame::OpenUrl(TLogView&, const std::string& url) {
  // A URL that BrowserUrl cannot turn into a link opens nothing.
  if (std::optional<std::string> link = BrowserUrl(url, "utf-8"))
    OpenBrowserUrl(app_.Macros().Shell(), world_.Preferences(), *link);
}

void CMainFrame::ShowUrlMenu(TLogView& view, QPoint screen) {
  // exec runs the menu modally, so the captured reference to `view` stays valid while it is open.
  const std::string url = view.MenuText();
  QMenu menu(this);
  menu.addAction(Q("URLをコピー(&C)"), this, [url] { QGuiApplication::clipboard()->setText(ToQString(url)); });
  auto open = [this, &view, url] { OpenUrl(view, url); };
  menu.addAction(Q("URLを開く(&O)"), this, open);
  // Whether a new window opens is the browser's choice; it opens the same way.
  menu.addAction(Q("URLを新規ウィンドウで開く(&N)"), this, open);
  menu.exec(screen);
}

void CMainFrame::ShowAddressMenu(TLogView& view, QPoint screen) {
  QString address = ToQString(view.MenuText());
  QMenu menu(this);
  menu.addAction(Q("アドレスをコピー(&C)"), this, [address] { QGuiApplication::clipboard()->setText(address); });
  menu.exec(screen);
}

void CMainFrame::OpenLink(TLogView&, const TLinkKey& key) { world_.OnLogLineAction(key); }

// --- The world's notices -----------------------------------------------------

void CMainFrame::NodeAdded(TUnit& unit, TChannel* target) {
  tree_model_->NodeAdded(unit, target);
  // A new channel expands its server so it shows at once.
  if (target) tree_view_->expand(tree_model_->IndexOf(unit, nullptr));
}

void CMainFrame::NodeRemoved(TUnit& unit, TChannel* target) {
  ForgetTargetWindows(unit, target);
  // Removing a server also drops the views of each of its channels.
  ForgetNode(target ? target->Id() : unit.Id());
  if (!target)
    for (const auto& channel : unit.Channels()) ForgetNode(channel->Id());
  tree_model_->NodeRemoved(unit, target);
  UpdateActions();
}

void CMainFrame::NodeChanged(TUnit& unit, TChannel* target) {
  tree_model_->NodeChanged(unit, target);
  if (&unit == world_.SelectedUnit()) UpdateActions();
}

void CMainFrame::ShowNode(TUnit& unit, TChannel* target) {
  // A null target means the server's own log.
  TTreeNode& node = target ? static_cast<TTreeNode&>(*target) : unit;
  QWidget* view = LogViewOf(node);
  logs_->setCurrentWidget(view);
  if (auto* log = qobject_cast<TLogView*>(view); log && world_.Preferences().ViewBottomOnSelect) log->ScrollToEnd();
  // Only channels get a member list; servers and talks show the empty page.
  if (target && target->IsChannel()) {
    QPointer<QListView>& list = member_views_[target->Id()];
    if (!list) {
      auto model = std::make_unique<TMemberListModel>(*target);
      model->SetLook(look_);
      list = new QListView(members_);
      list->setModel(model.get());
      list->setSelectionMode(QAbstractItemView::ExtendedSelection);
      ApplyListLook(*list, *look_);
      list->setContextMenuPolicy(Qt::CustomContextMenu);
      TNodeId id = target->Id();
      connect(list, &QWidget::customContextMenuRequested, this, [this, id, list](const QPoint& at) {
        QModelIndex under = list->indexAt(at);
        // Right-clicking an unselected member selects it alone, so the menu acts on what was
        // clicked. Right-clicking a selected one keeps a multiple selection.
        if (under.isValid() && !list->selectionModel()->isSelected(under))
          list->selectionModel()->select(under, QItemSelectionModel::ClearAndSelect);
        ShowMemberMenu(id, list->viewport()->mapToGlobal(at));
      });
      // The list holds the model by raw pointer; ForgetNode deletes both together, keyed by the
      // same id.
      member_models_[target->Id()] = std::move(model);
      members_->addWidget(list);
    }
    members_->setCurrentWidget(list);
  } else {
    members_->setCurrentWidget(empty_members_);
  }
  QModelIndex index = tree_model_->IndexOf(unit, target);
  // Only a differing index is set, so the tree's own currentChanged does not fire again for
  // nothing.
  if (index.isValid() && tree_view_->currentIndex() != index) tree_view_->setCurrentIndex(index);
  // The search highlight follows the user from log to log.
  ApplySearchWords();
  UpdateActions();
}

void CMainFrame::ExpandNode(TUnit& unit) { tree_view_->expand(tree_model_->IndexOf(unit, nullptr)); }

// --- Title, tray, sounds -----------------------------------------------------

void CMainFrame::SetTitle(const std::string& title) {
  title_ = ToQString(title);
  // "[*]" is Qt's mark for unsaved changes; a channel may well be called so.
  setWindowTitle(QString(title_).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
  if (tray_) tray_->setToolTip(ToQString(TrayTooltip(title)));
}

// The window counts as in the background when it is not active, minimized or hidden.
bool CMainFrame::IsInBackground() const { return background_ || isMinimized() || !isVisible(); }

bool CMainFrame::IsMainWindowActive() const { return isActiveWindow(); }

void CMainFrame::FlashTitle() {
  // A flash is one alert and one icon change. It is skipped while the window is active or a signal
  // already runs; a blink replaces a flash, but not the other way round.
  if (IsMainWindowActive() || flashing_ || blinking_) return;
  flashing_ = true;
  QApplication::alert(this);
  SetTrayIcon(kTrayFlash);
}

void CMainFrame::BlinkTitle() {
  if (IsMainWindowActive() || blinking_) return;
  flashing_ = false;
  blinking_ = true;
  blink_timer_.start();
  SetTrayIcon(kTrayBlink);
}

void CMainFrame::StopTitleSignals() {
  flashing_ = blinking_ = false;
  blink_timer_.stop();
  SetTrayIcon(kTrayNormal);
}

// The desktop's notification service first; without one, the tray balloon.
void CMainFrame::ShowBalloon(const std::string& title, const std::string& text, int milliseconds,
                             const TLinkKey& source) {
  QString heading = ToQString(title);
  QString body = ToQString(text);
  // The first callback opens the source when the notification is clicked. The second is the
  // fallback: a tray balloon when the desktop has no notification service.
  notifications_->Notify(heading, body, milliseconds, [this, source] { OpenBalloonSource(source); },
                         [this, heading, body, milliseconds, source] {
                           ShowTrayBalloon(heading, body, milliseconds, source);
                         });
}

// The tray has no call to take a balloon back; taking the icon away and
// back does.
void CMainFrame::HideBalloon() {
  notifications_->CloseAll();
  if (!tray_ || !tray_->isVisible()) return;
  tray_->hide();
  tray_->show();
}

void CMainFrame::ShowTrayBalloon(const QString& title, const QString& text, int milliseconds,
                                 const TLinkKey& source) {
  if (!tray_ || !tray_->isVisible()) return;
  // Only the latest balloon's source is kept, for messageClicked.
  tray_balloon_source_ = source;
  tray_->showMessage(title, text, QSystemTrayIcon::Information, milliseconds);
}

void CMainFrame::OpenBalloonSource(const TLinkKey& source) {
  RestoreAndActivate();
  world_.OnLogLineAction(source);
}

void CMainFrame::PlaySound(const std::string& file) {
  QString path = ToQString(file);
  // An empty or missing file plays nothing, silently.
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  // One sound effect per file name, made on first play and reused after.
  std::unique_ptr<QSoundEffect>& effect = sounds_[file];
  if (!effect) {
    effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  }
  effect->play();
}

void CMainFrame::PutOnClipboard(const std::string& text) { QGuiApplication::clipboard()->setText(ToQString(text)); }

bool CMainFrame::IsCtrlHeld() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void CMainFrame::AskAboutCertificate(TUnit& unit, const TPeerCertificate& certificate) {
  ShowCertificateDialog(this, world_, unit.Id(), certificate);
}

void CMainFrame::BuildTray() {
  // In TTrayIconKind order: normal, flash, blink.
  tray_icons_ = {TrayIconOf(QColor(0x30, 0x60, 0xc0)), TrayIconOf(QColor(0xe0, 0x80, 0x00)),
                 TrayIconOf(QColor(0xd0, 0x20, 0x20))};
  tray_ = std::make_unique<QSystemTrayIcon>(tray_icons_[kTrayNormal]);
  tray_menu_ = std::make_unique<QMenu>();
  std::vector<const TCommand*> tray_commands;
  // Only commands with tray_place above 0 appear, sorted by it; places 3 and 1 put the 1 first.
  for (const TCommand& command : Commands())
    if (command.tray_place > 0) tray_commands.push_back(&command);
  std::sort(tray_commands.begin(), tray_commands.end(),
            [](const TCommand* a, const TCommand* b) { return a->tray_place < b->tray_place; });
  std::vector<std::pair<QAction*, const TCommand*>> tray_items;
  for (const TCommand* command : tray_commands) {
    QAction* action = AddCommandItem(tray_menu_.get(), *command, Q(command->tray_text));
    connect(action, &QAction::triggered, this, [this, command] { app_.Commands().Run(*command); });
    tray_items.emplace_back(action, command);
  }
  // Enabled and checked states are worked out again each time the menu opens, from the current
  // selection.
  connect(tray_menu_.get(), &QMenu::aboutToShow, this, [this, tray_items] {
    for (const auto& [action, command] : tray_items) {
      TCommandState state = app_.Commands().StateOf(*command, SelectedIds(world_));
      action->setEnabled(state.enabled);
      action->setChecked(state.checked);
    }
  });
  tray_->setContextMenu(tray_menu_.get());
  connect(tray_.get(), &QSystemTrayIcon::activated, this, &CMainFrame::OnTrayActivated);
  connect(tray_.get(), &QSystemTrayIcon::messageClicked, this, [this] { OpenBalloonSource(tray_balloon_source_); });
  UpdateTrayVisibility();
}

void CMainFrame::SetTrayIcon(int which) {
  // `which` indexes the icons; a value past the end changes nothing.
  if (tray_ && which < static_cast<int>(tray_icons_.size())) tray_->setIcon(tray_icons_[which]);
}

void CMainFrame::UpdateTrayVisibility() {
  if (!tray_) return;
  const TPreferences& prefs = world_.Preferences();
  // With EnableTrayIcon and ShowTrayIconOnMinimized both on, the icon shows only while minimized.
  // It is always hidden while closing and when the desktop has no tray.
  bool show = prefs.EnableTrayIcon && !closing_ && (!prefs.ShowTrayIconOnMinimized || isMinimized());
  tray_->setVisible(show && QSystemTrayIcon::isSystemTrayAvailable());
}

// Qt reports the first click of a double click as a click of its own, so
// without RestoreTrayIconOnSingleClick only the double click counts.
bool CMainFrame::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  bool single = world_.Preferences().RestoreTrayIconOnSingleClick;
  bool restores = single ? reason == QSystemTrayIcon::Trigger : reason == QSystemTrayIcon::DoubleClick;
  if (restores) RestoreAndActivate();
  return restores;
}

void CMainFrame::RestoreAndActivate() {
  // showNormal first, because a minimized window is not restored by show alone.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    // Becoming active ends any flash or blink.
    background_ = !isActiveWindow();
    if (isActiveWindow()) StopTitleSignals();
  } else if (event->type() == QEvent::WindowStateChange) {
    if (isMinimized()) background_ = true;
    UpdateTrayVisibility();
    // The others come back once this window is up and raised, over it as
    // they were.
    if (!isMinimized())
      QTimer::singleShot(0, this, [this] {
        if (!isMinimized()) other_windows_.ShowAgain();
      });
    else if (world_.Preferences().HideAllWindowOnMinimize)
      other_windows_.HideOthers();
    // Hides to the tray only while its icon is visible, so there is something to bring the window
    // back. Deferred so the state change finishes first.
    if (isMinimized() && world_.Preferences().HideWindowOnMinimize && tray_ && tray_->isVisible())
      QTimer::singleShot(0, this, &QWidget::hide);
  }
}

// Moves that come from the window system are the user's; the snapped
// position is asked for in turn and comes back as a move that is in place.
void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The snapped move() below is not spontaneous, so it does not snap again.
  if (!event->spontaneous() || !world_.Preferences().SnapWindow || !isVisible() ||
      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
    return;
  QScreen* screen = this->screen();
  if (!screen) return;
  QRect frame = frameGeometry();
  QRect work = screen->availableGeometry();
  TWindowRect snapped = SnapToWorkArea(TWindowRect::At(frame.x(), frame.y(), frame.width(), frame.height()),
                                       TWindowRect::At(work.x(), work.y(), work.width(), work.height()));
  // Only the position changes, and only when snapping moved it.
  if (snapped.left != frame.x() || snapped.top != frame.y()) move(snapped.left, snapped.top);
}

// --- Layout ------------------------------------------------------------------

void CMainFrame::ApplyLayout() {
  const TWindowRect& rect = layout_.rect;
  // Geometry is set before the state, so maximizing keeps the stored rect as the normal placement.
  setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  FollowLayoutSwitches();
  if (layout_.maximized)
    setWindowState(Qt::WindowMaximized);
  else if (layout_.minimized)
    setWindowState(Qt::WindowMinimized);
  // Arranged after the geometry, because place() uses the splitters' current sizes.
  ArrangeSplitters();
  SetCustomColors(app_.WindowLayout().custom_colors);
}

void CMainFrame::StoreLayout() {
  // The normal placement stays what it was while the window is maximized
  // or minimized: that is the one to come back to.
  bool maximized = isMaximized();
  bool minimized = isMinimized();
  if (!maximized && !minimized && !isFullScreen()) {
    QRect normal = geometry();
    layout_.rect = TWindowRect::At(normal.x(), normal.y(), normal.width(), normal.height());
  } else {
    QRect normal = normalGeometry();
    // normalGeometry can be invalid; then the stored rect stays.
    if (normal.isValid()) layout_.rect = TWindowRect::At(normal.x(), normal.y(), normal.width(), normal.height());
  }
  layout_.maximized = maximized;
  layout_.minimized = minimized;
  app_.WindowLayout().custom_colors = CustomColors();
  if (dcc_windows_) dcc_windows_->StoreLayout();
}

// --- Shutdown ----------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
  // closed_ is set by the shutdown callback; from then on a close goes through.
  if (closed_) {
    event->accept();
    return;
  }
  // Ignored, so the window object stays while the shutdown runs and calls back later.
  event->ignore();
  // A close asked again while the servers close their connections changes
  // nothing: the first one goes on.
  if (closing_) return;
  // A quick quit skips the question; answering no cancels the close.
  if (!quick_quit_ && world_.Preferences().PromptOnQuit && !Confirm(Q("終了します"))) return;
  closing_ = true;
  setAcceptDrops(false);
  CloseSecondaryWindows();
  // Stored while still shown and unchanged, before hide().
  StoreLayout();
  app_.SaveWindowLayoutOnce();
  StopTitleSignals();
  if (tray_) tray_->hide();
  hide();
  app_.Shutdown(quick_quit_, [this] {
    closed_ = true;
    if (on_closed) on_closed();
  });
}

// --- Questions ------------------------------------------------------------------

bool CMainFrame::Confirm(const QString& text) { return confirm(text, Q("確認")); }

bool CMainFrame::AskText(const QString& title, const QString& label, QString* text) {
  bool ok = false;
  QString answer = ask_text(title, label, *text, &ok);
  // On cancel or an empty answer, *text is left as it was and false is returned.
  if (!ok || answer.isEmpty()) return false;
  *text = answer;
  return true;
}

std::optional<std::string> CMainFrame::AskText(const std::string& title, const std::string& label,
                                               const std::string& text) {
  QString answer = ToQString(text);
  if (!AskText(ToQString(title), ToQString(label), &answer)) return std::nullopt;
  return FromQString(answer);
}

bool CMainFrame::AskYesNo(const std::string& text, const std::string& caption) {
  return confirm(ToQString(text), ToQString(caption));
}

std::vector<std::string> CMainFrame::ChooseFiles(const std::string& caption, const std::string& filter) {
  QStringList paths =
      choose_files ? choose_files() : QFileDialog::getOpenFileNames(this, ToQString(caption), {}, ToQString(filter));
  std::vector<std::string> files;
  for (const QString& path : paths) files.push_back(path.toStdString());
  return files;
}

std::optional<std::pair<int, int>> CMainFrame::AskColorEffect() {
  TColorEffectDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return std::pair{dialog.Fore(), dialog.Back()};
}

// --- What commands ask of the window -----------------------------------------------

void CMainFrame::Minimize() { showMinimized(); }

void CMainFrame::Restore() { RestoreAndActivate(); }

void CMainFrame::Exit() { close(); }

void CMainFrame::FollowLayoutSwitches() {
  menuBar()->setVisible(layout_.menu_visible);
  toolbar_->setVisible(layout_.enable_tool_bar);
  // Only a real change is applied, because setWindowFlag hides the window.
  if (layout_.top_most != bool(windowFlags() & Qt::WindowStaysOnTopHint)) {
    // A changed flag hides the window until it is shown again.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, layout_.top_most);
    // Not shown again while closing, since closeEvent has hidden the window.
    if (visible && !closing_) show();
  }
}

std::optional<std::string> CMainFrame::AskNick(TUnit& unit) {
  bool ok = false;
  QString nick = RunNickDialog(this, unit, world_.Preferences(), &ok);
  // A cancelled dialog or an empty nick gives nullopt.
  if (!ok || nick.isEmpty()) return std::nullopt;
  return FromQString(nick);
}

void CMainFrame::EditMode(TSelectionIds ids) { RunModeDialog(this, world_, ids); }

void CMainFrame::EditMaskList(TMaskList list) { RunMaskEditor(this, app_, list); }

void CMainFrame::EditGroups() { RunGroupEditor(this, app_); }

void CMainFrame::EditTree() { RunTreeEditor(this, app_); }

void CMainFrame::ClearLog() {
  // Only a log view is cleared; the empty page does nothing.
  if (auto* view = qobject_cast<TLogView*>(CurrentLogView())) ::zeph::ClearLog(*view);
}

void CMainFrame::SaveLog() {
  TUnit* unit = world_.SelectedUnit();
  auto* view = qobject_cast<TLogView*>(CurrentLogView());
  if (!unit || !view) return;
  TChannel* target = world_.SelectedTarget();
  // The file is named from the channel's name, or the server's when no channel is selected, and
  // today's date.
  SaveLogToFile(*view, target ? target->Name() : unit->Name(), QDate::currentDate());
}

void CMainFrame::ShowAbout() {
  // The minor version is padded to two digits: 3 shows as "03".
  QMessageBox::about(this, Q("Zephlora について"),
                     QStringLiteral("<b>%1</b> %2.%3<br><br>%4")
                         .arg(Q(kProductName))
                         .arg(kVersionMajor)
                         .arg(kVersionMinor, 2, 10, QLatin1Char('0'))
                         .arg(Q("日本語で話すための IRC クライアント")));
}

void CMainFrame::OpenIrcUrl(const std::string& url) {
  std::optional<TIrcLink> link = ParseIrcLink(url);
  // A link that does not parse is ignored without raising the window.
  if (!link) return;
  RestoreAndActivate();
  OpenIrcLink(world_, *link, *this);
}

// Without the shipped page nothing opens.
void CMainFrame::OpenHelp(const std::string& topic) { OpenHelpPage(topic); }

void CMainFrame::EditServer(TNodeId unit) { RunServerPropertySheet(this, app_, unit); }

void CMainFrame::EditChannel(TNodeId unit, TNodeId channel) { RunChannelDialog(this, world_, unit, channel); }

void CMainFrame::EditSettings() {
  TSettingsServices services;
  // The dialog applies view changes through the application and plays sounds through this window's
  // cache of effects.
  services.view_applied = [this] { app_.ViewSettingsChanged(); };
  services.play_sound = [this](const std::string& file) { PlaySound(file); };
  RunSettingsDialog(this, app_, services);
}

}  // namespace zeph
