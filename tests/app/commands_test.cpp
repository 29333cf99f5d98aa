// Every command of the registry in every kind of selection, headless: a
// window that records what it is asked and an asker that answers for the
// user. No command crashes; a command runs exactly when its state says it
// is enabled, and then does something; a table checks what some of them
// send or change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <memory>
#include <sstream>

#include "app/application.h"
#include "app/command_registry.h"
#include "app/main_commands.h"
#include "engine/channel.h"
#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "protocol/numeric_windows.h"
#include "protocol/protocol.h"
#include "settings/preference_file.h"
#include "settings/tree_file.h"
#include "support/loopback_peer.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

// Collects every window request a command makes as a short string, in call order, so Effects can
// report them as "|window ..." pieces. The answers it gives are fixed: there is always a DCC
// window, and the nick dialog always returns "newnick".
class TRecordingWindow : public TCommandWindow {
 public:
  // Never cleared, so Effects reports every call made since the world was built.
  std::vector<std::string> calls;

  void Minimize() override { Record("Minimize"); }
  void Restore() override { Record("Restore"); }
  void Exit() override { Record("Exit"); }
  void FollowLayoutSwitches() override { Record("FollowLayoutSwitches"); }
  // Always reports a DCC window, which lets the "dcc" command reach ShowDccWindow; the table
  // expects exactly that call.
  bool HasDccWindow() const override { return true; }
  void ShowDccWindow() override { Record("ShowDccWindow"); }
  void OpenHistory(bool keywords) override { Record(keywords ? "OpenHistory keywords" : "OpenHistory urls"); }
  void OpenLogFileSearch() override { Record("OpenLogFileSearch"); }
  void OpenProtocolLog(TUnit& unit) override { Record("OpenProtocolLog " + unit.Name()); }
  void OpenMemberWindow(TChannel& channel) override { Record("OpenMemberWindow " + channel.Name()); }
  void OpenHelp(const std::string& topic) override { Record("OpenHelp " + topic); }
  void ShowAbout() override { Record("ShowAbout"); }
  // Answers as a user who typed "newnick". The table expects "NICK newnick", and the nick-list
  // test expects this name at the head of the list.
  std::optional<std::string> AskNick(TUnit&) override {
    Record("AskNick");
    return "newnick";
  }
  // kNoNode tells adding from editing: "addserver" with nothing selected must record "EditServer
  // new".
  void EditServer(TNodeId unit) override { Record(unit == kNoNode ? "EditServer new" : "EditServer"); }
  void EditChannel(TNodeId, TNodeId channel) override {
    Record(channel == kNoNode ? "EditChannel new" : "EditChannel");
  }
  void EditMode(TSelectionIds) override { Record("EditMode"); }
  // Records the list's numeric value, so the table can expect "ignore" to give "EditMaskList 3".
  void EditMaskList(TMaskList list) override { Record("EditMaskList " + std::to_string(static_cast<int>(list))); }
  void EditSettings() override { Record("EditSettings"); }
  void EditGroups() override { Record("EditGroups"); }
  void EditTree() override { Record("EditTree"); }
  void EditMacros() override { Record("EditMacros"); }
  void EditPopupMenu() override { Record("EditPopupMenu"); }
  void CopySelection() override { Record("CopySelection"); }
  void SelectAll() override { Record("SelectAll"); }
  void Paste() override { Record("Paste"); }
  void InsertInput(const std::string& text) override { Record("InsertInput " + text); }
  void SendMultiLine() override { Record("SendMultiLine"); }
  void ToggleSearch() override { Record("ToggleSearch"); }
  void FindHighlight(bool downward) override { Record(downward ? "FindHighlight down" : "FindHighlight up"); }
  void SaveLog() override { Record("SaveLog"); }
  void ClearLog() override { Record("ClearLog"); }

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

// Keeps only the last text put; Effects reports it only when it is not empty.
class TRecordingClipboard : public TClipboard {
 public:
  std::string text;
  void PutOnClipboard(const std::string& put) override { text = put; }
};

// Answers every question as a user who goes along: "x", OK, one file.
class TScriptedAsker : public TCommandAsker {
 public:
  // Titles of text questions, yes/no texts, file captions joined with their filters, and "colors",
  // all in asking order.
  std::vector<std::string> asked;
  // Returned for every text question. That is why the table expects "x" in replies such as "QUIT
  // :x", "PART #room :x" and "KICK #room bob :x".
  std::string answer = "x";
  std::optional<std::string> AskText(const std::string& title, const std::string& label,
                                     const std::string& text) override {
    asked.push_back(title);
    return answer;
  }
  // Always agrees, so confirmations such as deleting a server or a channel go ahead and change the
  // model.
  bool AskYesNo(const std::string& text, const std::string&) override {
    asked.push_back(text);
    return true;
  }
  // Always picks one path that exists on the host, so a DCC send has a file to offer.
  std::vector<std::string> ChooseFiles(const std::string& caption, const std::string& filter) override {
    asked.push_back(caption + " " + filter);
    return {"/dev/null"};
  }
  // The table expects "coloreffect" to insert "<color red,navy>", so this pair is what becomes
  // those two names.
  std::optional<std::pair<int, int>> AskColorEffect() override {
    asked.push_back("colors");
    return std::pair{4, 2};
  }
};

// The selection situations a test world can be brought into; Enter has one branch for each.
enum class TState {
  kNothing,
  kIdle,
  kConnecting,
  kLoggedIn,
  kReconnectPending,
  kJoined,
  kNotJoined,
  kTalk,
  kDccChat,
};

// Every TState, in declaration order. The main test iterates this array, so a new state must be
// added here as well as in NameOf and Enter.
constexpr TState kStates[] = {TState::kNothing,   TState::kIdle,   TState::kConnecting,
                              TState::kLoggedIn,  TState::kReconnectPending,
                              TState::kJoined,    TState::kNotJoined,
                              TState::kTalk,      TState::kDccChat};

// Readable names for traces and failure messages. The final return only covers values outside the
// enum.
const char* NameOf(TState state) {
  switch (state) {
    case TState::kNothing: return "nothing selected";
    case TState::kIdle: return "idle unit";
    case TState::kConnecting: return "connecting unit";
    case TState::kLoggedIn: return "logged-in unit";
    case TState::kReconnectPending: return "reconnection pending";
    case TState::kJoined: return "joined channel";
    case TState::kNotJoined: return "channel not joined";
    case TState::kTalk: return "talk";
    case TState::kDccChat: return "DCC chat";
  }
  return "";
}

// One profile with the server "a" (its channel "#room") on a scripted
// peer, brought into a selection state.
class TCommandWorld {
 public:
  // Members are built in declaration order: home must exist before folders takes its path, and
  // loop before the peer that runs on it.
  test::TTempDir home;
  TPollLoop loop;
  test::TLoopbackPeer server{loop};
  // The profile folders live under the temporary home, so each world starts with empty settings.
  TAppFolders folders = TAppFolders::Setup(home.Path(), "taro", "");
  // Built only after the tree file is written, so its LoadAllSettings reads the one server "a".
  std::unique_ptr<TApplication> app;
  TRecordingWindow window;
  TScriptedAsker asker;
  TRecordingClipboard clipboard;

  // The order is fixed. The folders are created before the tree is saved, and the tree is saved
  // before the application is built. Preferences are adjusted after loading but before CreateWorld
  // and Start, so the world starts with them. The recorders are attached before Enter, so every
  // later command reaches them.
  explicit TCommandWorld(TState state) {
    TWorldConfig tree;
    TServerConfig unit = server.ServerEntry("a");
    unit.invisible = false;
    // The false makes the entry not auto-joined (compare the AutoJoin checks on "#more" below). As
    // a result, logging in leaves #room unjoined, which is the kNotJoined state.
    unit.channels.push_back(NewChannelConfig("#room", false));
    tree.units.push_back(unit);
    folders.CreateAll();
    SaveTree(folders.config / "tree.ini", tree);
    app = std::make_unique<TApplication>(loop, folders);
    app->LoadAllSettings();
    TPreferences& prefs = app->Preferences();
    prefs.Installed = true;
    prefs.EnableAutoPong = false;
    prefs.WhoTiming = 3;
    prefs.IPResolveMethod = 3;
    prefs.IPAddress = "127.0.0.1";
    // With this set, "memberkick" asks for a reason, and the table expects the scripted "x" in the
    // KICK line.
    prefs.PromptOnKick = true;
    app->CreateWorld();
    // An empty options list: no program switches or pairs.
    app->Start({});
    app->Commands().SetWindow(&window);
    app->Commands().SetAsker(&asker);
    World().SetClipboard(&clipboard);
    Enter(state);
  }
  // Runs before any member is destroyed. Window, asker and clipboard are declared after app and so
  // die before it; detaching them here keeps app from holding pointers to destroyed objects.
  ~TCommandWorld() {
    app->Commands().SetWindow(nullptr);
    app->Commands().SetAsker(nullptr);
    World().SetClipboard(nullptr);
  }

  TWorld& World() { return app->World(); }
  // The tree holds exactly one server, so the front unit is "a".
  TUnit& Unit() { return *World().Units().front(); }
  // Dereferences FindChannel unchecked. It must not be called after #room's entry has been
  // removed, as in the channel-page tests.
  TChannel& Room() { return *Unit().FindChannel("#room"); }

  // Waits until the client has sent USER, then answers with numeric 001 so the unit counts as
  // logged in. An ASSERT failure here returns only from LogIn; callers find out through
  // HasFatalFailure.
  void LogIn() {
    Unit().Connect();
    ASSERT_TRUE(server.WaitFor("USER "));
    server.Send(":irc.test 001 a :Welcome\r\n");
    ASSERT_TRUE(loop.RunUntil([&] { return Unit().IsLoggedIn(); }));
  }

  // Selects the unit alone first, and each branch then narrows or widens that. kConnecting stops
  // before any 001 arrives. kReconnectPending drops the client after login. kJoined feeds the JOIN
  // echo, a NAMES reply with "@a" and "bob", and its end, then waits until bob is a member,
  // because the member commands act on him. kTalk and kDccChat create targets for "bob" and
  // "=bob".
  void Enter(TState state) {
    World().Select(&Unit(), nullptr);
    switch (state) {
      case TState::kNothing: World().Select(nullptr, nullptr); break;
      case TState::kIdle: break;
      case TState::kConnecting:
        Unit().Connect();
        ASSERT_TRUE(server.WaitFor("USER "));
        break;
      case TState::kLoggedIn: LogIn(); break;
      case TState::kReconnectPending:
        LogIn();
        server.CloseClient();
        ASSERT_TRUE(loop.RunUntil([&] { return Unit().IsReconnectPending(); }));
        break;
      case TState::kJoined:
        LogIn();
        server.Send(":a!u@h JOIN :#room\r\n:irc.test 353 a = #room :@a bob\r\n:irc.test 366 a #room :End\r\n");
        ASSERT_TRUE(loop.RunUntil([&] { return Room().IsJoined() && Room().Members().FindMember("bob"); }));
        World().Select(&Unit(), &Room());
        break;
      case TState::kNotJoined:
        LogIn();
        World().Select(&Unit(), &Room());
        break;
      case TState::kTalk:
        LogIn();
        World().Select(&Unit(), World().CreateTarget(Unit(), NewChannelConfig("bob", false), TTargetKind::Talk, true));
        break;
      case TState::kDccChat:
        LogIn();
        World().Select(&Unit(),
                       World().CreateTarget(Unit(), NewChannelConfig("=bob", false), TTargetKind::DccChat, true));
        break;
    }
    // Everything the setup sent is flushed first and then dropped by ClearReceived, so the login
    // lines never count as a command's effect.
    server.Sync();
    // The address of IPAddress is known once logged in.
    if (Unit().IsLoggedIn()) ASSERT_TRUE(loop.RunUntil([&] { return Unit().OwnAddress() != TResolver::kNone; }));
    server.ClearReceived();
  }

  // What a user could see of the model.
  std::string Model() {
    // Any difference between two of these strings adds "|model" to the effects. Mask and group
    // counts are written as bare digits back to back.
    std::ostringstream out;
    TWorld& world = World();
    out << "selected " << world.SelectedUnit() << "/" << world.SelectedTarget() << " stopped "
        << world.macros_stopped << " tray " << app->Preferences().EnableTrayIcon << " masks "
        << world.auto_op_masks.size() << world.ignore_masks.size() << app->Preferences().self_masks.size();
    for (const TUserGroup& group : app->Preferences().groups) out << group.masks.size();
    const TWindowLayout::TMain& layout = app->WindowLayout().main;
    out << " layout " << layout.menu_visible << layout.enable_tool_bar << layout.top_most;
    for (const auto& unit : world.Units()) {
      out << " unit " << unit->Name() << " up " << unit->IsConnectionUp() << " pending "
          << unit->IsReconnectPending() << " list " << (app->Protocol().Numerics().Windows().ChannelList(*unit) != nullptr);
      for (const auto& target : unit->Channels())
        out << " [" << target->Name() << " " << target->IsJoined() << " " << target->Members().MemberCount() << "]";
    }
    out << " dcc " << app->Dcc().Manager().Count(TTransferKind::Send);
    return out.str();
  }

  // Everything a command may have done: the wire, the window, the
  // questions and the model.
  std::string Effects(const std::string& model_before) {
    // The peer is synced first so lines still in flight are included. The pieces always come in
    // the same order: wire, window calls, questions, clipboard, model. The table's substrings rely
    // on that order, for example "NICK newnick\r\n|window AskNick".
    server.Sync();
    std::string effects = server.Received();
    for (const std::string& call : window.calls) effects += "|window " + call;
    for (const std::string& question : asker.asked) effects += "|asked " + question;
    if (!clipboard.text.empty()) effects += "|clipboard " + clipboard.text;
    if (Model() != model_before) effects += "|model";
    return effects;
  }
};

std::vector<std::string> NicksFor(const TCommand& command) {
  // Commands in kMember or any menu declared after it get the nick "bob"; all others get no nicks.
  // This relies on the enum's declaration order.
  return command.menu >= TCommandMenu::kMember ? std::vector<std::string>{"bob"} : std::vector<std::string>{};
}

// A disabled command changes nothing, so one world serves them all; an
// enabled one gets a fresh world.
TEST(CommandsTest, EveryCommandRunsExactlyWhenItsStateAllows) {
  for (TState state : kStates) {
    // A disabled command must change nothing, so this world stays in its state for all of them.
    // Only enabled commands pay for building a fresh world.
    TCommandWorld shared(state);
    // An ASSERT failure inside the constructor or Enter only leaves that function; this stops the
    // whole test instead of running commands in a half-built world.
    if (HasFatalFailure()) return;
    for (const TCommand& command : Commands()) {
      SCOPED_TRACE(std::string(command.name) + " with " + NameOf(state));
      // Read again for every command, in case an earlier disabled run moved the selection; the
      // effects check would then report it.
      const TSelectionIds shared_ids = SelectedIds(shared.World());
      if (!shared.app->Commands().StateOf(command, shared_ids, NicksFor(command)).enabled) {
        const std::string before = shared.Model();
        EXPECT_FALSE(shared.app->Commands().Run(command, shared_ids, NicksFor(command)));
        EXPECT_EQ(shared.Effects(before), "") << "disabled, but did something";
        continue;
      }
      // A fresh world per enabled command keeps one command's changes from leaking into the next
      // command's state.
      TCommandWorld world(state);
      if (HasFatalFailure()) return;
      const TSelectionIds ids = SelectedIds(world.World());
      const std::string before = world.Model();
      EXPECT_TRUE(world.app->Commands().Run(command, ids, NicksFor(command)));
      // An enabled command must leave at least one trace: wire text, a window call, a question,
      // clipboard text or a model change.
      EXPECT_NE(world.Effects(before), "") << "enabled, but did nothing";
    }
  }
}

// What a command run in a fresh world did.
std::string EffectsOf(TState state, std::string_view name) {
  // The world is built before the lookup, so even an unknown name costs a world; the caller's find
  // then fails on "no such command".
  TCommandWorld world(state);
  // CommandNamed finds items such as "exit" and "memberkick" that FindCommand refuses (see the
  // alias test), so the table can run them.
  const TCommand* command = CommandNamed(name);
  if (!command) return "no such command";
  const std::string before = world.Model();
  world.app->Commands().Run(*command, SelectedIds(world.World()), NicksFor(*command));
  return world.Effects(before);
}

TEST(CommandsTest, WhatEachCommandSendsOrChanges) {
  struct Case {
    TState state;
    std::string_view command;
    std::string effects;  // found in what the command did
  };
  // Sjis encodes the question text the way the asker receives it, so it can be compared with the
  // recorded bytes.
  const std::string asked_delete = "|asked " + Sjis("チャンネルを削除します");
  // Each expectation is a substring of the effects, in the order Effects builds them.
  // "connectcancel" while only connecting or waiting to reconnect shows just a model change,
  // because nothing is logged in to send a QUIT.
  const Case cases[] = {
      {TState::kIdle, "connect", "NICK a\r\n"},
      {TState::kLoggedIn, "connectcancel", "QUIT :Leaving...\r\n"},
      {TState::kConnecting, "connectcancel", "|model"},
      {TState::kReconnectPending, "connectcancel", "|model"},
      {TState::kReconnectPending, "disconnect", "|model"},
      {TState::kLoggedIn, "quit", "QUIT :x\r\n"},
      {TState::kLoggedIn, "nick", "NICK newnick\r\n|window AskNick"},
      {TState::kLoggedIn, "away", "AWAY :Gone\r\n"},
      {TState::kLoggedIn, "setawaymes", "AWAY :x\r\n"},
      {TState::kLoggedIn, "whois", "WHOIS x x\r\n"},
      {TState::kLoggedIn, "talk", "|model"},
      {TState::kIdle, "copyserver", "|model"},
      {TState::kIdle, "deleteserver", "|asked " + Sjis("サーバを削除します") + "|model"},
      {TState::kIdle, "serverproperty", "|window EditServer"},
      {TState::kNothing, "addserver", "|window EditServer new"},
      {TState::kLoggedIn, "myaddress", "|window InsertInput 127.0.0.1"},
      {TState::kNotJoined, "join", "JOIN #room\r\n"},
      {TState::kJoined, "quickpart", "PART #room :Leaving...\r\n"},
      {TState::kJoined, "part", "PART #room :x\r\n"},
      {TState::kTalk, "part", "|model"},
      {TState::kJoined, "topic", "TOPIC #room :x\r\n"},
      {TState::kJoined, "invite", "INVITE x #room\r\n"},
      {TState::kJoined, "resetmember", "WHO #room\r\n"},
      {TState::kJoined, "deletechannel", "PART #room :Leaving...\r\n" + asked_delete + "|model"},
      {TState::kDccChat, "deletechannel", "|model"},
      {TState::kJoined, "sendaction", "PRIVMSG #room :\x01" "ACTION x\x01\r\n"},
      {TState::kJoined, "member", "|window OpenMemberWindow #room"},
      {TState::kJoined, "mode", "|window EditMode"},
      {TState::kJoined, "boldeffect", "|window InsertInput <bold>"},
      {TState::kJoined, "stopeffect", "|window InsertInput <stop>"},
      {TState::kJoined, "coloreffect", "|window InsertInput <color red,navy>"},
      {TState::kJoined, "memberwhois", "WHOIS bob bob\r\n"},
      {TState::kJoined, "memberop", "MODE #room +o bob\r\n"},
      {TState::kJoined, "memberdevoice", "MODE #room -v bob\r\n"},
      {TState::kJoined, "memberkick", "KICK #room bob :x\r\n"},
      {TState::kJoined, "memberversion", "PRIVMSG bob :\x01VERSION\x01\r\n"},
      {TState::kJoined, "memberdccsend", "|asked " + Sjis("bob に送信するファイルを選択 すべてのファイル (*)")},
      {TState::kJoined, "memberdccchat", "PRIVMSG bob :\x01" "DCC CHAT chat 2130706433 "},
      {TState::kJoined, "memberaddress", "|clipboard bob!@"},
      {TState::kJoined, "membertalk", "|model"},
      // A nick in a talk or the server log: what needs only the nick.
      {TState::kTalk, "memberwhois", "WHOIS bob bob\r\n"},
      {TState::kLoggedIn, "memberversion", "PRIVMSG bob :\x01VERSION\x01\r\n"},
      {TState::kLoggedIn, "membertalk", "|model"},
      {TState::kJoined, "memberautoop", "|asked " + Sjis("マスクを登録 - bob") + "|model"},
      {TState::kNothing, "stopmacro", "|model"},
      {TState::kNothing, "trayicon", "|model"},
      {TState::kNothing, "toolbar", "|window FollowLayoutSwitches|model"},
      {TState::kNothing, "dcc", "|window ShowDccWindow"},
      {TState::kNothing, "copy", "|window CopySelection"},
      {TState::kNothing, "selectall", "|window SelectAll"},
      {TState::kNothing, "findforward", "|window FindHighlight down"},
      {TState::kNothing, "ignore", "|window EditMaskList 3"},
      {TState::kNothing, "exit", "|window Exit"},
  };
  for (const Case& c : cases) {
    // A substring search keeps the expectations short; a failure prints everything the command
    // did.
    std::string effects = EffectsOf(c.state, c.command);
    EXPECT_NE(effects.find(c.effects), std::string::npos)
        << c.command << " with " << NameOf(c.state) << " did " << effects;
  }
}

TEST(CommandsTest, NamesAndAliasesFindTheirCommands) {
  struct Case {
    const char* name;
    const char* command;
  };
  // Lookup ignores case ("Nick", "NICK", "SelectAll"), and aliases lead to differently named
  // commands.
  const Case cases[] = {{"Nick", "nick"}, {"NICK", "nick"}, {"quickquit", "connectcancel"},
                        {"dccsend", "dcc"}, {"KeywordForward", "keywordhistory"}, {"view", "setup"},
                        {"mainmenu", "togglemainmenu"}, {"Mode-I", "mode-i"}, {"SelectAll", "selectall"},
                        {"deleteframepart", "quickpart"}};
  for (const Case& c : cases) {
    const TCommand* command = FindCommand(c.name);
    ASSERT_NE(command, nullptr) << c.name;
    EXPECT_EQ(command->name, c.command);
  }
  // The program's own items that no name runs.
  for (const char* name : {"exit", "about", "memberkick", "restore", "nosuchcommand"})
    EXPECT_EQ(FindCommand(name), nullptr) << name;
  // Each menu text once per menu, each name once.
  std::set<std::pair<TCommandMenu, std::string_view>> texts;
  // insert().second is false for a repeat, which flags a duplicate. Items with no menu are left
  // out of the text check.
  std::set<std::string_view> names;
  for (const TCommand& command : Commands()) {
    EXPECT_TRUE(names.insert(command.name).second) << command.name;
    if (command.menu != TCommandMenu::kNone) EXPECT_TRUE(texts.insert({command.menu, command.text}).second);
  }
}

// The item shows its state: reading "再接続をキャンセル" while a reconnection
// waits, and the macro switch ticked once a macro stopped the macros.
TEST(CommandsTest, StatesShowWhatRunningWouldDo) {
  // While a reconnection waits, the disconnect item is enabled, not ticked, and its third field,
  // the item's text, changes.
  TCommandWorld pending(TState::kReconnectPending);
  const TCommand& disconnect = *CommandNamed("connectcancel");
  EXPECT_EQ(pending.app->Commands().StateOf(disconnect, SelectedIds(pending.World())),
            (TCommandState{true, false, Sjis("再接続をキャンセル(&D)")}));

  TCommandWorld world(TState::kLoggedIn);
  const TCommand& stop = *CommandNamed("stopmacro");
  // The macro command stops the macros through the macro interpreter, not through the registry.
  world.app->Macros().Commands().RunCommand(world.Unit(), "StopMacro");
  EXPECT_TRUE(world.World().macros_stopped);
  EXPECT_TRUE(world.app->Commands().StateOf(stop, SelectedIds(world.World())).checked);
  // The user's first click turns them on again.
  world.app->Commands().Run(stop);
  EXPECT_FALSE(world.World().macros_stopped);
}

// The nick menu of a talk, the server log or a line of someone who left:
// the items that act on the member in the channel are off, the ones that
// need only the nick are on.
TEST(CommandsTest, TheNickMenuOutsideTheMemberListOffersWhatNeedsOnlyTheNick) {
  // carol is in no member list, so only nick-only items are on. A talk has no channel member. The
  // idle unit cannot send, so WHOIS is off, while a talk can still be opened.
  struct Case {
    TState state;
    const char* nick;
    bool whois, op, talk;
  } cases[] = {
      {TState::kJoined, "bob", true, true, true},     {TState::kJoined, "carol", true, false, true},
      {TState::kTalk, "bob", true, false, false},     {TState::kLoggedIn, "bob", true, false, true},
      {TState::kIdle, "bob", false, false, true},
  };
  for (const Case& c : cases) {
    TCommandWorld world(c.state);
    SCOPED_TRACE(std::string(NameOf(c.state)) + " " + c.nick);
    const TSelectionIds ids = SelectedIds(world.World());
    // Captures the case and ids by reference; it is used only within this iteration.
    auto enabled = [&](const char* name) {
      return world.app->Commands().StateOf(*CommandNamed(name), ids, {c.nick}).enabled;
    };
    EXPECT_EQ(enabled("memberwhois"), c.whois);
    EXPECT_EQ(enabled("memberversion"), c.whois);
    EXPECT_EQ(enabled("memberop"), c.op);
    EXPECT_EQ(enabled("memberkick"), c.op);
    EXPECT_EQ(enabled("memberaddress"), c.op);
    EXPECT_EQ(enabled("membertalk"), c.talk);
  }
}

// A nick chosen in the nick dialog joins its list, newest first, and the
// list is saved with the preferences.
TEST(CommandsTest, TheNickDialogsChoiceIsKeptInTheSavedList) {
  TCommandWorld world(TState::kLoggedIn);
  world.app->Preferences().nick_list = {"old"};
  // Run twice with the same answer: the expected list holds "newnick" once, so a repeated choice
  // is not added again.
  world.app->Commands().Run(*CommandNamed("nick"));
  world.app->Commands().Run(*CommandNamed("nick"));
  EXPECT_EQ(world.app->Preferences().nick_list, (std::vector<std::string>{"newnick", "old"}));
  TPreferences saved;
  // Read back from the file, so the choice must already have been written by the nick command.
  ASSERT_TRUE(LoadPreferences(world.folders.config / "preference.ini", &saved));
  EXPECT_EQ(saved.nick_list, (std::vector<std::string>{"newnick", "old"}));
}

// The help pages ship beside the program (the build tree has them too):
// every help item is offered and opens its topic.
TEST(CommandsTest, HelpItemsOpenTheShippedPages) {
  TCommandWorld world(TState::kNothing);
  for (const char* name : {"help", "helpmainwindow", "helpshortcutkey", "helpmacro"})
    EXPECT_TRUE(world.app->Commands().StateOf(*CommandNamed(name), {}).enabled) << name;
  EXPECT_TRUE(world.app->Commands().Run(*CommandNamed("helpmacro")));
  // The only window call is the topic's page path.
  EXPECT_EQ(world.window.calls, (std::vector<std::string>{"OpenHelp macro/index.html"}));
}

// The property sheet's channel page holds every channel entry: a row edits
// its entry (topic and masks kept), a new row makes one, and an entry whose
// row was removed is deleted; the tree is saved with the result.
TEST(CommandsTest, TheChannelPageEditsAddsAndRemovesEntries) {
  TCommandWorld world(TState::kIdle);
  TUnit& unit = world.Unit();
  // The topic is set on the live channel, then cleared in the row. The checks show that the row's
  // empty topic does not overwrite the kept one.
  TChannelConfig room = world.Room().ToConfig();
  room.topic = "kept topic";
  world.Room().ApplyConfig(room);
  room.password = "key";
  room.topic.clear();
  room.auto_join = true;
  room.console = false;
  // The row list stands for all channel entries: #room is edited and #more is new and auto-joined.
  ApplyServerProperty(world.World(), unit.Id(), unit.Config(), {room, NewChannelConfig("#more", true)});
  EXPECT_EQ(world.Room().ToConfig().password, "key");
  EXPECT_EQ(world.Room().ToConfig().topic, "kept topic");
  EXPECT_TRUE(world.Room().AutoJoin());
  EXPECT_FALSE(world.Room().ToConfig().console);
  ASSERT_NE(unit.FindChannel("#more"), nullptr);
  EXPECT_TRUE(unit.FindChannel("#more")->AutoJoin());

  // A list without #room deletes its entry; the #more row turns auto-join off.
  ApplyServerProperty(world.World(), unit.Id(), unit.Config(), {NewChannelConfig("#more", false)});
  EXPECT_EQ(unit.FindChannel("#room"), nullptr);
  EXPECT_FALSE(unit.FindChannel("#more")->AutoJoin());
  TWorldConfig saved;
  // The tree file is rewritten by ApplyServerProperty itself.
  ASSERT_TRUE(LoadTree(world.folders.config / "tree.ini", &saved));
  ASSERT_EQ(saved.units.front().channels.size(), 1u);
  EXPECT_EQ(saved.units.front().channels[0].name, "#more");
}

// Removing a joined channel's row leaves the channel on the server too,
// once: a second PART would only earn an error from the server.
TEST(CommandsTest, TheChannelPagePartsAJoinedChannelWhoseRowWasRemoved) {
  TCommandWorld world(TState::kJoined);
  // An empty row list removes #room, which is joined.
  ApplyServerProperty(world.World(), world.Unit().Id(), world.Unit().Config(), {});
  EXPECT_TRUE(world.server.WaitFor("PART #room"));
  world.server.Sync();
  const std::string& sent = world.server.Received();
  // The first and last PART sit at the same position only if exactly one was sent; WaitFor has
  // already proved that there is at least one.
  EXPECT_EQ(sent.find("PART"), sent.rfind("PART")) << sent;
  EXPECT_EQ(world.Unit().FindChannel("#room"), nullptr);
}

// A member's CTCP PING carries the loop's tick, which the reply's handler
// measures the lag against.
TEST(CommandsTest, MemberPingCarriesTheTickTheReplyIsMeasuredAgainst) {
  TCommandWorld world(TState::kJoined);
  // The tick is bracketed by readings taken before and after Run.
  const int64_t before = world.loop.NowMs();
  world.app->Commands().Run(*CommandNamed("memberping"), SelectedIds(world.World()), {"bob"});
  const int64_t after = world.loop.NowMs();
  // Waits for the CTCP end and CRLF, so the whole line has arrived.
  ASSERT_TRUE(world.server.WaitFor("\x01\r\n"));
  const std::string& sent = world.server.Received();
  const std::string prefix = "PRIVMSG bob :\x01PING ";
  // The PING must be the first thing received since Enter cleared the wire.
  ASSERT_EQ(sent.find(prefix), 0u) << sent;
  // stoll stops at the first non-digit, the closing \x01.
  const int64_t tick = std::stoll(sent.substr(prefix.size()));
  EXPECT_GE(tick, before);
  EXPECT_LE(tick, after);
}

// --- What commands and dialogs change reaches the model at once -------------

// The server property sheet's switch boxes are the unit's own switches.
TEST(CommandsTest, ServerPropertySwitchesActOnTheUnit) {
  TCommandWorld world(TState::kIdle);
  TServerConfig config = world.Unit().Config();
  config.update = false;
  config.console = false;
  config.keyword = true;
  // The switches come from the passed config, not from the unit's stored one.
  ApplyServerProperty(world.World(), world.Unit().Id(), config, {NewChannelConfig("#more", true)});
  EXPECT_FALSE(world.Unit().UpdateSwitch());
  EXPECT_FALSE(world.Unit().ConsoleSwitch());
  EXPECT_TRUE(world.Unit().KeywordSwitch());
  EXPECT_NE(world.Unit().FindChannel("#more"), nullptr);
}

// A changed IPAddress (or method) takes effect at once, not at the next
// login.
TEST(CommandsTest, OwnAddressFollowsAChangedSettingAtOnce) {
  TCommandWorld world(TState::kLoggedIn);
  EXPECT_EQ(world.Unit().OwnAddressText(), "127.0.0.1");
  world.app->Preferences().IPAddress = "127.0.0.2";
  // Without this notice, the unit would keep its old address; the loop then runs until the new
  // text shows.
  world.app->PreferencesChanged();
  EXPECT_TRUE(world.loop.RunUntil([&] { return world.Unit().OwnAddressText() == "127.0.0.2"; }));
}

// A talk's switches set by hand stay through the ticks; they follow the
// preferences again when those change.
TEST(CommandsTest, TalkSwitchesFollowChangedPreferencesNotTheTick) {
  TCommandWorld world(TState::kTalk);
  TChannel& talk = *world.World().SelectedTarget();
  talk.SetUpdateSwitch(false);
  // Ticks alone must not reset a hand-set switch.
  for (int i = 0; i < 3; ++i) world.World().OnTick();
  EXPECT_FALSE(talk.UpdateSwitch());
  world.app->Preferences().TalkAllLog = false;
  // A preference change sets the talk's switches again, overriding the hand-set value.
  world.app->PreferencesChanged();
  EXPECT_TRUE(talk.UpdateSwitch());
  EXPECT_FALSE(talk.ConsoleSwitch());
}

}  // namespace
}  // namespace zeph
