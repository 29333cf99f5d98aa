// The menus "メイン(&M)", "設定(&O)" and "ヘルプ(&H)", and the tray's own
// item: other windows, the macro switch, the window's switches and the
// settings editors.
#include <filesystem>

#include "app/application.h"
#include "app/command_parts.h"
#include "app/command_window.h"
#include "app/help_pages.h"
#include "engine/world.h"
#include "platform/program_folder.h"

namespace zeph {
namespace {

using M = TCommandMenu;

// The state function of stopmacro reads this same flag, so its check mark follows each toggle.
void ToggleStopMacro(TCommandContext& c) { c.world.macros_stopped = !c.world.macros_stopped; }

// The window's switches live in its layout, which window.ini keeps.
template <bool TWindowLayout::TMain::*kSwitch>
TCommandState LayoutSwitchState(const TCommandContext& c) {
  // kSwitch points to a bool in the main layout, and each instance shows that member as an
  // always-enabled check mark.
  return Checked(true, c.app.WindowLayout().main.*kSwitch);
}

template <bool TWindowLayout::TMain::*kSwitch>
void ToggleLayoutSwitch(TCommandContext& c) {
  // The reference changes the layout in place. The window is then told to follow, and a window
  // that does nothing leaves the flag flipped anyway.
  bool& on = c.app.WindowLayout().main.*kSwitch;
  on = !on;
  c.window.FollowLayoutSwitches();
}

// The help topics are the pages shipped beside the program. Where they are
// not installed the items stay disabled rather than open nothing.
constexpr char kHelpIndex[] = "index.html";
// Topics are paths relative to the help folder; the macro topic sits in a subfolder.
constexpr char kHelpMainWindow[] = "mainwindow.html";
constexpr char kHelpShortcutKey[] = "shortcutkey.html";
constexpr char kHelpMacro[] = "macro/index.html";

template <const char* kTopic>
TCommandState HelpState(const TCommandContext&) {
  // The page is looked up again every time the state is queried, so a page installed or removed
  // later changes the item.
  return Enabled(!FindHelpPage(HelpFolder(ProgramShareFolder()), kTopic).empty());
}

template <const char* kTopic>
void OpenHelp(TCommandContext& c) {
  c.window.OpenHelp(kTopic);
}

void ToggleTrayIcon(TCommandContext& c) {
  // The preference is flipped in place, then the application is told that preferences changed.
  c.app.Preferences().EnableTrayIcon = !c.app.Preferences().EnableTrayIcon;
  c.app.PreferencesChanged();
}

template <TMaskList kList>
void EditMasks(TCommandContext& c) {
  // One instance per list; the options table uses it for the world's auto-op list and the ignore
  // list.
  c.window.EditMaskList(kList);
}

// tray_place values run across both tables: setup 1, dcc 2, stopmacro 3, exit 4 and restore 5.
// exit and restore set by_name false, so FindCommand never returns them.
constexpr TCommand kMain[] = {
    {.name = "dcc", .aliases = "dccsend", .shown_name = "Dcc", .text = "DCCファイル送受信(&D)...", .keys = "Alt+D",
     .menu = M::kMain, .tray_place = 2, .tray_text = "DCCファイル送受信(&D)...\tAlt+D",
     .state = [](const TCommandContext& c) { return Enabled(c.window.HasDccWindow()); },
     .run = [](TCommandContext& c) { c.window.ShowDccWindow(); }},
    {.name = "keywordhistory", .aliases = "keywordbackward keywordforward", .shown_name = "KeywordHistory",
     .text = "キーワード履歴(&K)...", .keys = "Alt+H", .menu = M::kMain, .state = Always,
     .run = [](TCommandContext& c) { c.window.OpenHistory(true); }},
    {.name = "urlhistory", .shown_name = "URLHistory", .text = "URL履歴(&U)...", .keys = "Alt+U", .menu = M::kMain,
     .state = Always, .run = [](TCommandContext& c) { c.window.OpenHistory(false); }},
    {.name = "searchlogs", .shown_name = "SearchLogs", .text = "ログファイルを検索(&L)...", .keys = "Ctrl+Shift+F",
     .menu = M::kMain, .state = Always, .run = [](TCommandContext& c) { c.window.OpenLogFileSearch(); }},
    {.name = "stopmacro", .shown_name = "StopMacro", .text = "全マクロを停止(&S)", .menu = M::kMain,
     .separator_before = true, .checkable = true, .tray_place = 3, .tray_text = "全マクロを停止(&M)",
     .state = [](const TCommandContext& c) { return Checked(true, c.world.macros_stopped); },
     .run = ToggleStopMacro},
    {.name = "minimize", .shown_name = "Minimize", .text = "最小化(&M)", .keys = "F2", .menu = M::kMain,
     .separator_before = true, .state = Always, .run = [](TCommandContext& c) { c.window.Minimize(); }},
    {.name = "exit", .text = "終了(&X)", .keys = "Alt+Shift+X", .menu = M::kMain, .by_name = false, .tray_place = 4,
     .tray_text = "終了(&X)...\tAlt+F4", .state = Always, .run = [](TCommandContext& c) { c.window.Exit(); }},
    {.name = "restore", .text = "元のサイズに戻す(&R)", .by_name = false, .tray_place = 5,
     .tray_text = "元のサイズに戻す(&R)", .state = Always, .run = [](TCommandContext& c) { c.window.Restore(); }},
};

// The help entries all set by_name false, so they run only from their menu. toolbar,
// togglemainmenu and topmost are instances of the layout switch pair.
constexpr TCommand kOptions[] = {
    {.name = "setup", .aliases = "view", .shown_name = "Setup", .text = "設定(&S)...", .keys = "Alt+S",
     .menu = M::kOptions, .toolbar = true, .tray_place = 1, .tray_text = "設定(&S)...\tAlt+S", .state = Always,
     .run = [](TCommandContext& c) { c.window.EditSettings(); }},
    {.name = "operatorlist", .shown_name = "OperatorList", .text = "自動オペレータの設定(&O)...", .keys = "Alt+O",
     .menu = M::kOptions, .state = Always, .run = EditMasks<TMaskList::kWorldAutoOp>},
    {.name = "group", .shown_name = "Group", .text = "グループの設定(&U)...", .keys = "Alt+L", .menu = M::kOptions,
     .state = Always, .run = [](TCommandContext& c) { c.window.EditGroups(); }},
    {.name = "ignore", .shown_name = "Ignore", .text = "無視リストの設定(&G)...", .keys = "Alt+G", .menu = M::kOptions,
     .state = Always, .run = EditMasks<TMaskList::kIgnore>},
    {.name = "tree", .shown_name = "Tree", .text = "サーバツリーの編集(R)...", .keys = "Alt+Shift+T",
     .menu = M::kOptions, .state = Always, .run = [](TCommandContext& c) { c.window.EditTree(); }},
    {.name = "macro", .shown_name = "Macro", .text = "マクロの設定(&M)...", .keys = "Alt+Shift+M", .menu = M::kOptions,
     .state = Always, .run = [](TCommandContext& c) { c.window.EditMacros(); }},
    {.name = "popupmenu", .shown_name = "PopupMenu", .text = "ポップアップメニューの設定(&U)...",
     .keys = "Alt+Shift+O", .menu = M::kOptions, .state = Always,
     .run = [](TCommandContext& c) { c.window.EditPopupMenu(); }},
    {.name = "toolbar", .shown_name = "Toolbar", .text = "ツールバーを表示(&A)", .menu = M::kOptions,
     .separator_before = true, .checkable = true, .state = LayoutSwitchState<&TWindowLayout::TMain::enable_tool_bar>,
     .run = ToggleLayoutSwitch<&TWindowLayout::TMain::enable_tool_bar>},
    {.name = "togglemainmenu", .aliases = "mainmenu", .shown_name = "MainMenu", .text = "メインメニューを表示(&B)",
     .keys = "F5", .menu = M::kOptions, .checkable = true,
     .state = LayoutSwitchState<&TWindowLayout::TMain::menu_visible>,
     .run = ToggleLayoutSwitch<&TWindowLayout::TMain::menu_visible>},
    {.name = "topmost", .shown_name = "Topmost", .text = "最前面に表示(&T)", .keys = "F4", .menu = M::kOptions,
     .checkable = true, .state = LayoutSwitchState<&TWindowLayout::TMain::top_most>,
     .run = ToggleLayoutSwitch<&TWindowLayout::TMain::top_most>},
    {.name = "trayicon", .shown_name = "TrayIcon", .text = "タスクトレイにアイコンを表示(&I)", .menu = M::kOptions,
     .checkable = true,
     .state = [](const TCommandContext& c) { return Checked(true, c.app.Preferences().EnableTrayIcon); },
     .run = ToggleTrayIcon},
    {.name = "help", .text = "ヘルプ(&H)", .menu = M::kHelp, .by_name = false, .state = HelpState<kHelpIndex>,
     .run = OpenHelp<kHelpIndex>},
    {.name = "helpmainwindow", .text = "メインウィンドウのヘルプ(&W)", .menu = M::kHelp, .by_name = false,
     .state = HelpState<kHelpMainWindow>, .run = OpenHelp<kHelpMainWindow>},
    {.name = "helpshortcutkey", .text = "ショートカットキーのヘルプ(&K)", .menu = M::kHelp, .by_name = false,
     .state = HelpState<kHelpShortcutKey>, .run = OpenHelp<kHelpShortcutKey>},
    {.name = "helpmacro", .text = "マクロのヘルプ(&M)", .menu = M::kHelp, .by_name = false,
     .state = HelpState<kHelpMacro>, .run = OpenHelp<kHelpMacro>},
    {.name = "about", .text = "Zephlora について(&A)", .menu = M::kHelp, .separator_before = true, .by_name = false,
     .state = Always, .run = [](TCommandContext& c) { c.window.ShowAbout(); }},
};

}  // namespace

// Both spans view static tables and stay valid for the program's lifetime.
std::span<const TCommand> MainMenuCommands() { return kMain; }
std::span<const TCommand> OptionCommands() { return kOptions; }

}  // namespace zeph
