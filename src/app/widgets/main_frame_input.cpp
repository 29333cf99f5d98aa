// The main window from the keyboard: the input line and its history, the
// search panel, the paste confirmation, the key table, the focus cycle of
// the panes and stray keys; the tree's double click and menus; the windows
// of the member, protocol, list and history commands.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTreeView>

#include "app/application.h"
#include "app/command_registry.h"
#include "app/keyboard_navigation.h"
#include "app/paste_text.h"
#include "app/widgets/main_frame.h"
#include "app/widgets/paste_confirm_dialog.h"
#include "app/widgets/reply_window_host.h"
#include "app/widgets/server_tree_model.h"
#include "dcc/widgets/dcc_windows.h"
#include "display/log_file_path.h"
#include "display/widgets/history_window.h"
#include "display/widgets/log_file_search_window.h"
#include "display/widgets/log_view.h"
#include "engine/widgets/member_info_window.h"
#include "engine/widgets/protocol_log_window.h"
#include "platform/qt/qt_text.h"

namespace zeph {

namespace {
Qt::KeyboardModifiers HeldOf(const QKeyEvent* key) {
  return key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
  }
  return false;
}

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}
}  // namespace

void CMainFrame::WireInput() {
  member_windows_ = std::make_unique<TMemberInfoWindows>(world_);
  member_windows_->SetLook(look_);
  protocol_logs_ = std::make_unique<TProtocolLogWindows>(this);
  reply_host_ = std::make_unique<TReplyWindowHostImpl>(app_, this);

  TWindowLayout& layout = app_.WindowLayout();
  member_windows_->prepare = [this, &layout](TMemberInfoWindow& window) {
    window.ApplyGeometry(layout.who);
    window.store_geometry = [&layout](const TWindowEntry& entry) { layout.who = entry; };
    window.setWindowFlag(Qt::WindowStaysOnTopHint, layout.main.top_most);
    const TSelectionIds ids{window.Unit(), window.Channel()};
    window.member_menu = [this, ids](const TMember& member, const QPoint& at) {
      ShowMemberMenuFor(ids, {member.nick}, at);
    };
  };
  protocol_logs_->load_geometry = [&layout] { return layout.protocol_log; };
  protocol_logs_->store_geometry = [&layout](const TWindowEntry& entry) { layout.protocol_log.rect = entry.rect; };

  input_->submit = [this](const QString& text, bool notice, bool action) { return SubmitLine(text, notice, action); };
  input_->command = [this](const TKeyCommand& command) { return RunKeyCommand(command, input_); };
  input_->paste = [this](QClipboard::Mode mode) { PasteFrom(mode); };
  search_panel_->words_changed = [this](const std::vector<std::string>& words) { SetSearchWords(words); };
  search_panel_->KanaBox().setChecked(layout.find_kana);
  search_panel_->kana_changed = [this](bool kana) {
    app_.WindowLayout().find_kana = kana;
    ApplySearchWords();
  };
  search_panel_->find = [this](bool downward) { FindHighlight(downward); };
  search_panel_->close_requested = [this] { HideSearch(); };
  search_panel_->command = [this](const TKeyCommand& command) {
    return RunKeyCommand(command, &search_panel_->SearchBox());
  };

  // Empty panes still take part in the focus cycle.
  for (QWidget* pane : {empty_log_, empty_members_}) pane->setFocusPolicy(Qt::StrongFocus);
  tree_view_->setExpandsOnDoubleClick(false);
  tree_view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_view_, &QTreeView::doubleClicked, this, &CMainFrame::TreeDoubleClicked);
  connect(tree_view_, &QWidget::customContextMenuRequested, this, &CMainFrame::ShowTreeMenu);
}

// --- Panes and focus -------------------------------------------------------------------------

TLogView* CMainFrame::CurrentLog() const { return qobject_cast<TLogView*>(logs_->currentWidget()); }

TLogView* CMainFrame::ConsoleLog() const { return qobject_cast<TLogView*>(console_); }

QWidget* CMainFrame::CurrentMemberList() const { return members_->currentWidget(); }

// Returns false when the id names no unit. Otherwise it asks the view whether the unit's own row,
// found with no target, is expanded.
bool CMainFrame::IsExpanded(TNodeId unit_id) const {
  TUnit* unit = world_.FindUnitById(unit_id);
  return unit && tree_view_->isExpanded(tree_model_->IndexOf(*unit, nullptr));
}

// A null pane is ignored, so callers may pass a missing current widget or member list. When focus
// lands on the input line, its cursor moves to the end without selecting anything.
void CMainFrame::FocusPane(QWidget* pane) {
  if (!pane) return;
  pane->setFocus(Qt::TabFocusReason);
  if (pane == input_) input_->end(false);
}

// Turns a key table action into a focus move, a log or console scroll, a registered command or a
// toggle of the selected unit's row. Any source other than input_ counts as the search box, and
// that changes the focus neighbours. Returns false only for actions not handled here, so the
// caller can treat the key another way.
bool CMainFrame::RunKeyCommand(const TKeyCommand& command, QWidget* from) {
  const bool from_search = from != input_;
  TLogView* log = CurrentLog();
  TLogView* console = ConsoleLog();
  // A scroll counts as handled even when its view is missing, so the key is still consumed.
  auto scroll = [](TLogView* view, auto action) {
    if (view) action(*view);
    return true;
  };
  switch (command.action) {
    // Forward from the input line goes to the console, and from the search box to the current log.
    // Backward from the input line goes to the current log, and from the search box to the tree.
    // This matches the Tab cycle in HandlePaneKey.
    case TKeyAction::FocusForward:
      FocusPane(from_search ? logs_->currentWidget() : console_);
      return true;
    case TKeyAction::FocusBackward:
      FocusPane(from_search ? static_cast<QWidget*>(tree_view_) : logs_->currentWidget());
      return true;
    case TKeyAction::LogPageUp: return scroll(log, [](TLogView& v) { v.PageUp(); });
    case TKeyAction::LogPageDown: return scroll(log, [](TLogView& v) { v.PageDown(); });
    case TKeyAction::LogRowUp: return scroll(log, [](TLogView& v) { v.ScrollRows(-1); });
    case TKeyAction::LogRowDown: return scroll(log, [](TLogView& v) { v.ScrollRows(1); });
    case TKeyAction::LogTop: return scroll(log, [](TLogView& v) { v.ScrollToTop(); });
    case TKeyAction::LogEnd: return scroll(log, [](TLogView& v) { v.ScrollToEnd(); });
    case TKeyAction::ConsolePageUp: return scroll(console, [](TLogView& v) { v.PageUp(); });
    case TKeyAction::ConsolePageDown: return scroll(console, [](TLogView& v) { v.PageDown(); });
    case TKeyAction::ConsoleRowUp: return scroll(console, [](TLogView& v) { v.ScrollRows(-1); });
    case TKeyAction::ConsoleRowDown: return scroll(console, [](TLogView& v) { v.ScrollRows(1); });
    case TKeyAction::ConsoleTop: return scroll(console, [](TLogView& v) { v.ScrollToTop(); });
    case TKeyAction::ConsoleEnd: return scroll(console, [](TLogView& v) { v.ScrollToEnd(); });
    case TKeyAction::Command: app_.Commands().Run(*command.command); return true;
    // Flips the expansion of the selected unit's row. With no selected unit nothing changes, but
    // the key still counts as handled.
    case TKeyAction::ToggleExpand:
      if (TUnit* unit = world_.SelectedUnit()) {
        const QModelIndex index = tree_model_->IndexOf(*unit, nullptr);
        tree_view_->setExpanded(index, !tree_view_->isExpanded(index));
      }
      return true;
    default: return false;
  }
}

// Filters keys for the tree, the logs, the console, the member lists and the empty panes. It
// returns true when it consumes the key: Tab moves focus, plain Up or Down in the tree changes
// node, and other typing goes to the input line. It returns false to leave the key to the pane
// itself or to the menus.
bool CMainFrame::HandlePaneKey(QWidget* widget, QKeyEvent* key) {
  if (closing_) return false;
  // The key may arrive at the tree's viewport rather than the view, so both count as the tree.
  const bool is_tree = widget == tree_view_ || widget == tree_view_->viewport();
  auto* view = qobject_cast<TLogView*>(widget);
  // A key on a log's viewport is traced to the log view that owns it.
  if (!view && widget->parentWidget()) view = qobject_cast<TLogView*>(widget->parentWidget());
  const bool is_console = view && view == ConsoleLog();
  const bool is_log = view && !is_console && logs_->isAncestorOf(view);
  // A widget inside the member stack counts as a member list only when it is not a log view.
  const bool is_members = (!view && members_->isAncestorOf(widget)) || widget == empty_members_;
  const bool is_empty_log = widget == empty_log_;
  // Keys of any other widget are left alone.
  if (!is_tree && !is_console && !is_log && !is_members && !is_empty_log) return false;
  // Shortcuts of the menus keep working in every pane.
  if (key->type() != QEvent::KeyPress || IsModifierKey(key->key())) return false;

  const Qt::KeyboardModifiers held = HeldOf(key);
  if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
    // Tab with Ctrl or Alt is left to shortcuts and the widget.
    if (held & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const bool forward = key->key() == Qt::Key_Tab && !(held & Qt::ShiftModifier);
    QWidget* search = search_panel_->IsShown() ? &search_panel_->SearchBox() : nullptr;
    QWidget* next = nullptr;
    // Forward cycle: tree, then the search box if shown or else the current log, then input line,
    // console, member list and back to the tree. Backtab walks the same ring backwards.
    if (is_tree) next = forward ? (search ? search : logs_->currentWidget()) : CurrentMemberList();
    if (is_log || is_empty_log) next = forward ? static_cast<QWidget*>(input_) : (search ? search : tree_view_);
    if (is_console) next = forward ? CurrentMemberList() : static_cast<QWidget*>(input_);
    if (is_members) next = forward ? static_cast<QWidget*>(tree_view_) : console_;
    FocusPane(next);
    return true;
  }
  // Plain Up and Down in the tree run the nextnode and previousnode commands rather than letting
  // the view move its own current index.
  if (is_tree && held == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
    app_.Commands().Run(*CommandNamed(key->key() == Qt::Key_Down ? "nextnode" : "previousnode"));
    return true;
  }
  // What the pane does itself: moving about, its context menu, and the
  // editing keys.
  if (held & Qt::AltModifier) return false;
  // Navigation keys, the menu key, Shift+F10 and Ctrl+C, V, X, Z and A stay with the pane.
  if (IsNavigationKey(key->key())) return false;
  if (key->key() == Qt::Key_Menu || (held == Qt::ShiftModifier && key->key() == Qt::Key_F10)) return false;
  if (held == Qt::ControlModifier) {
    switch (key->key()) {
      case Qt::Key_C:
      case Qt::Key_V:
      case Qt::Key_X:
      case Qt::Key_Z:
      case Qt::Key_A: return false;
      // Ctrl+F stays with a log view. On any other pane it breaks out and is typed into the input
      // line like any stray key.
      case Qt::Key_F: if (view) return false; break;
    }
  }
  // Anything else is typing meant for the input line.
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
    // Return, Enter and Escape only move focus to the input line. Return and Enter are consumed
    // there, while Escape is passed on so the pane and window still see it.
    FocusPane(input_);
    return key->key() != Qt::Key_Escape;
  }
  // Any other key is forwarded to the input line as typing and consumed.
  input_->TakeStrayKey(key);
  return true;
}

// --- The focused text -------------------------------------------------------------------------

namespace {

// The log view a widget belongs to: the view or its viewport.
TLogView* ViewOfWidget(QWidget* widget) {
  // A viewport is traced to its parent log view. A null widget gives null.
  if (auto* view = qobject_cast<TLogView*>(widget)) return view;
  return widget ? qobject_cast<TLogView*>(widget->parentWidget()) : nullptr;
}

}  // namespace

// The log a context menu was opened on, else the focused log or line edit,
// else the current log: where the user's selection is.
void CMainFrame::CopySelection() {
  // A focused line edit copies only when it has a selection and no log context menu is open.
  // menu_view_, set by ShowGeneralMenu, takes priority over focus.
  QWidget* focus = QApplication::focusWidget();
  if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !menu_view_ && edit->hasSelectedText()) {
    edit->copy();
    return;
  }
  // A focused log is used even without a selection. The current log and then the console are tried
  // only when no log is involved, and each only if it has a selection.
  TLogView* view = menu_view_ ? menu_view_.data() : ViewOfWidget(focus);
  if (!view && CurrentLog() && CurrentLog()->HasSelection()) view = CurrentLog();
  if (!view && ConsoleLog() && ConsoleLog()->HasSelection()) view = ConsoleLog();
  if (view) view->CopySelection();
}

void CMainFrame::SelectAll() {
  QWidget* focus = QApplication::focusWidget();
  // Unlike CopySelection, a focused line edit selects all even with nothing selected. The only
  // fallback is the current log, not the console.
  if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !menu_view_) {
    edit->selectAll();
    return;
  }
  TLogView* view = menu_view_ ? menu_view_.data() : ViewOfWidget(focus);
  if (!view) view = CurrentLog();
  if (view) view->SelectAll();
}

void CMainFrame::InsertInput(const std::string& text) { input_->insert(ToQString(text)); }

// --- Paste and multi-line send -----------------------------------------------------------------

void CMainFrame::Paste() { PasteFrom(QClipboard::Clipboard); }

// The search box pastes into itself. Anywhere else, focus moves to the input line. Multi-line text
// opens the confirmation dialog when the selected target can take it; otherwise OneLinePaste
// collapses it and it is inserted. mode selects which clipboard is read.
void CMainFrame::PasteFrom(QClipboard::Mode mode) {
  if (QApplication::focusWidget() == &search_panel_->SearchBox()) {
    search_panel_->SearchBox().paste();
    return;
  }
  FocusPane(input_);
  const std::string text = FromQString(QGuiApplication::clipboard()->text(mode));
  if (IsMultiLinePaste(text) && CanTakeMultiLinePaste(world_.SelectedUnit(), world_.SelectedTarget())) {
    OpenPasteConfirmation(text);
  } else {
    input_->insert(ToQString(OneLinePaste(text)));
  }
}

// Opens the confirmation for the clipboard text without checking that it is multi-line. It needs a
// selected unit and a selected target that is not a DCC chat.
void CMainFrame::SendMultiLine() {
  TUnit* unit = world_.SelectedUnit();
  TChannel* target = world_.SelectedTarget();
  if (!unit || !target || target->IsDccChat() || !CanTakeMultiLinePaste(unit, target)) return;
  OpenPasteConfirmation(FromQString(QGuiApplication::clipboard()->text()));
}

// The dialog targets the unit and target selected now. It is modal but shown without blocking, so
// this returns at once, and the dialog deletes itself on close. A saved size is used only when
// both sides are positive. On finishing, only the width and height are written back, and the saved
// left and top are kept.
void CMainFrame::OpenPasteConfirmation(const std::string& text) {
  const TSelectionIds ids = SelectedIds(world_);
  auto* dialog =
      new TPasteConfirmDialog(world_, world_.Preferences(), TPasteTarget{ids.unit, ids.target}, text, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  TWindowRect& place = app_.WindowLayout().paste;
  if (place.Width() > 0 && place.Height() > 0) dialog->resize(place.Width(), place.Height());
  dialog->preferences_changed = [this] { app_.PreferencesChanged(); };
  connect(dialog, &QDialog::finished, this, [dialog, &place] {
    place = TWindowRect::At(place.left, place.top, dialog->width(), dialog->height());
  });
  dialog->setModal(true);
  dialog->show();
}

// --- Search panel ------------------------------------------------------------------------------

void CMainFrame::ToggleSearch() {
  if (search_panel_->IsShown()) {
    HideSearch();
  } else {
    ShowSearch();
  }
}

// Reapplies the panel's current words, so highlighting returns before focus moves to the search
// box.
void CMainFrame::ShowSearch() {
  search_panel_->show();
  SetSearchWords(search_panel_->Words());
  search_panel_->SearchBox().setFocus(Qt::ShortcutFocusReason);
}

// The words are cleared first because ApplySearchWords does nothing once the panel is hidden.
void CMainFrame::HideSearch() {
  search_words_.clear();
  // Every log ends its highlight and goes back to where it was, not only
  // the current one.
  for (auto& [id, view] : log_views_) {
    if (auto* log = qobject_cast<TLogView*>(view.data())) log->SetHighlightWords({});
  }
  if (TLogView* console = ConsoleLog()) console->SetHighlightWords({});
  search_panel_->hide();
  FocusPane(input_);
}

// While the panel is hidden, the first call only opens it and does not search.
void CMainFrame::FindHighlight(bool downward) {
  if (!search_panel_->IsShown()) {
    ShowSearch();
    return;
  }
  if (TLogView* log = CurrentLog()) log->FindHighlight(downward, false);
}

void CMainFrame::SetSearchWords(const std::vector<std::string>& words) {
  search_words_ = words;
  ApplySearchWords();
}

// Nothing happens while the panel is hidden. With no current log or no words, the count shown is
// empty. The counted flag is true when there is no log.
void CMainFrame::ApplySearchWords() {
  if (!search_panel_ || !search_panel_->IsShown()) return;
  TLogView* log = CurrentLog();
  if (log) log->SetHighlightWords(search_words_, app_.WindowLayout().find_kana);
  search_panel_->ShowCount(log && !search_words_.empty() ? std::optional<size_t>(log->HighlightCount()) : std::nullopt,
                           !log || log->HighlightCounted());
}

// Count updates from a log are ignored while the panel is hidden or has no words.
void CMainFrame::ShowSearchCount(const TLogView& log) {
  if (!search_panel_->IsShown() || search_words_.empty()) return;
  search_panel_->ShowCount(log.HighlightCount(), log.HighlightCounted());
}

// --- The tree's mouse --------------------------------------------------------------------------

void CMainFrame::TreeDoubleClicked(const QModelIndex& index) {
  // A double click that hits no unit row does nothing. DoubleClickNode decides what happens to the
  // unit's row or the target's log.
  TUnit* unit = tree_model_->UnitAt(index);
  if (!unit) return;
  TChannel* target = tree_model_->TargetAt(index);
  const QModelIndex unit_index = tree_model_->IndexOf(*unit, nullptr);
  switch (DoubleClickNode(*unit, target)) {
    case TTreeExpansion::Expand: tree_view_->expand(unit_index); break;
    case TTreeExpansion::Collapse: tree_view_->collapse(unit_index); break;
    case TTreeExpansion::Toggle: tree_view_->setExpanded(unit_index, !tree_view_->isExpanded(unit_index)); break;
    case TTreeExpansion::ScrollToEnd:
      if (auto* log = qobject_cast<TLogView*>(LogViewOf(*target))) log->ScrollToEnd();
      break;
    case TTreeExpansion::None: break;
  }
}

// Matches a top-level menu's text exactly, including the & mnemonic, and returns null when none
// matches.
QMenu* CMainFrame::MenuTitled(const QString& title) const {
  for (QAction* action : menuBar()->actions()) {
    if (action->menu() && action->text() == title) return action->menu();
  }
  return nullptr;
}

// Selects the clicked node first and refreshes the actions, so menu items act on it and are
// enabled for it. Blank space gets a short menu of add server and tree. A talk node gets part and
// add channel. Channels and servers get the menu bar's matching menu. If that title is not found,
// nothing opens.
void CMainFrame::ShowTreeMenu(const QPoint& at) {
  const QModelIndex index = tree_view_->indexAt(at);
  const QPoint screen = tree_view_->viewport()->mapToGlobal(at);
  TUnit* unit = tree_model_->UnitAt(index);
  TChannel* target = tree_model_->TargetAt(index);
  if (unit) world_.Select(unit, target);
  UpdateActions();
  if (!unit) {
    QMenu menu(this);
    menu.addAction(Action("addserver"));
    menu.addAction(Action("tree"));
    menu.exec(screen);
  } else if (target && target->IsTalk()) {
    QMenu menu(this);
    menu.addAction(Action("part"));
    menu.addAction(Action("addchannel"));
    menu.exec(screen);
  } else if (QMenu* menu = MenuTitled(target ? Q("チャンネル(&C)") : Q("サーバ(&S)"))) {
    menu->exec(screen);
  }
}

// --- Windows of the commands -------------------------------------------------------------------

void CMainFrame::OpenMemberWindow(TChannel& channel) { member_windows_->Open(channel, this); }

void CMainFrame::OpenProtocolLog(TUnit& unit) { protocol_logs_->Open(unit); }

// There is one window for each history, reused while it exists and created on first use with the
// current look and log preferences. Each call raises it.
void CMainFrame::OpenHistory(bool keywords) {
  QPointer<THistoryWindow>& window = keywords ? keyword_history_ : url_history_;
  TWindowRect& place = keywords ? app_.WindowLayout().keyword_history : app_.WindowLayout().url_history;
  if (!window) {
    TLineHistory& history = keywords ? world_.KeywordHistory() : world_.UrlHistory();
    window = new THistoryWindow(history, keywords ? Q("キーワード履歴") : Q("URL履歴"), this);
    window->setWindowFlag(Qt::Window);
    window->View().SetLook(look_);
    ApplyLogPreferences(window->View(), world_.Preferences());
    if (place.Width() > 0 && place.Height() > 0) window->resize(place.Width(), place.Height());
    // A channel id of kNoNode means the unit's own log. The call gives up when the unit or channel
    // no longer exists. Otherwise it selects the node and shows the line by its serial.
    window->open_line = [this](const TLinkKey& key) {
      TUnit* unit = world_.FindUnitById(key.unit);
      if (!unit) return;
      TChannel* target = key.channel == kNoNode ? nullptr : unit->FindById(key.channel);
      if (key.channel != kNoNode && !target) return;
      world_.Select(unit, target);
      if (auto* log = qobject_cast<TLogView*>(LogViewOf(target ? static_cast<TTreeNode&>(*target) : *unit))) {
        log->ShowLineBySerial(key.serial);
      }
    };
    window->load_find_options = [this] { return FindOptions(); };
    window->store_find_options = [this](const TFindOptions& options) { StoreFindOptions(options); };
    // The finished handler captures the window pointer rather than the reference to the member.
    // Only width and height are stored, and the saved left and top are kept.
    THistoryWindow* shown = window;
    connect(window, &QDialog::finished, this, [shown, &place] {
      place = TWindowRect::At(place.left, place.top, shown->width(), shown->height());
    });
  }
  window->Raise();
}

// The find options live in the window layout, with wrap stored as find_ring. The history windows
// and the log file search share them with the search panel's kana setting.
TFindOptions CMainFrame::FindOptions() const {
  const TWindowLayout& layout = app_.WindowLayout();
  return {.match_case = layout.find_case, .wrap = layout.find_ring, .kana = layout.find_kana};
}

void CMainFrame::StoreFindOptions(const TFindOptions& options) {
  TWindowLayout& layout = app_.WindowLayout();
  layout.find_case = options.match_case;
  layout.find_ring = options.wrap;
  layout.find_kana = options.kana;
}

// The window is built only when log_file_search_ is null, taking the log root and find options of
// that moment. Later calls bring it to the front and activate it.
void CMainFrame::OpenLogFileSearch() {
  if (!log_file_search_) {
    log_file_search_ = new TLogFileSearchWindow(LogFileSettingsFrom(world_.Preferences()).root, FindOptions(), this);
    log_file_search_->setAttribute(Qt::WA_DeleteOnClose);
    log_file_search_->store_options = [this](const TFindOptions& options) { StoreFindOptions(options); };
  }
  log_file_search_->show();
  log_file_search_->raise();
  log_file_search_->activateWindow();
}

// --- Notices of the model ----------------------------------------------------------------------

void CMainFrame::NodeMoved(TUnit& unit, TChannel* target, int step) {
  // After the model moves the node, the view's current index is put back on the selection, whose
  // row may have changed.
  tree_model_->NodeMoved(unit, target, step);
  const QModelIndex index = tree_model_->IndexOf(*world_.SelectedUnit(), world_.SelectedTarget());
  if (index.isValid()) tree_view_->setCurrentIndex(index);
}

// A removed channel is dropped from the member windows. A removed unit, passed with no target, is
// dropped from the protocol logs.
void CMainFrame::ForgetTargetWindows(TUnit& unit, TChannel* target) {
  if (target) {
    member_windows_->TargetRemoved(*target);
  } else {
    protocol_logs_->UnitRemoved(unit);
  }
}

// Closed the way the user closes them, the windows put their places and
// columns into the layout before window.ini is written, and none stays on
// screen while the servers take their leave.
void CMainFrame::CloseSecondaryWindows() {
  // A window's close may take others with it.
  std::vector<QPointer<QWidget>> windows;
  // Only top-level children are gathered. QPointer lets any window destroyed by an earlier close
  // be skipped, and hidden ones are not closed.
  for (QWidget* widget : findChildren<QWidget*>())
    if (widget->isWindow()) windows.emplace_back(widget);
  for (const QPointer<QWidget>& window : windows)
    if (window && window->isVisible()) window->close();
  // The DCC window stores its layout and is hidden rather than closed.
  if (dcc_windows_ && dcc_windows_->Window()) {
    dcc_windows_->StoreLayout();
    dcc_windows_->Window()->hide();
  }
}

bool CMainFrame::IsProtocolLogOpen(const TUnit& unit) const { return protocol_logs_->IsProtocolLogOpen(unit); }

void CMainFrame::AddProtocolLine(TUnit& unit, bool sent, const std::string& line) {
  protocol_logs_->AddProtocolLine(unit, sent, line);
}

}  // namespace zeph
