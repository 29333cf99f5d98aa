// The world: units from the tree, staggered start-up, the title, line
// actions, marks.
#include "engine/world.h"

#include <gtest/gtest.h>

#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "support/session_fixture.h"

namespace zeph {
namespace {

// Remembers the last title it was given, and reports the ctrl field as whether Ctrl is held.
class TRecordingView : public TWorldView {
 public:
  std::string title;
  bool ctrl = false;
  void SetTitle(const std::string& t) override { title = t; }
  bool IsCtrlHeld() const override { return ctrl; }
};

// The members are declared in this order so that loop_, prefs_ and formats_ exist before world_ is
// built on them.
class WorldTest : public testing::Test {
 protected:
  TPollLoop loop_;
  TPreferences prefs_;
  TMessageFormat formats_;
  TWorld world_{loop_, prefs_, formats_};

  TRecordingView view_;

  // Clears the view first: view_ is declared after world_ and is therefore destroyed before it, so
  // without this world_ would hold a dangling pointer while it is destroyed.
  ~WorldTest() override { world_.SetView(nullptr); }

  // One unit "net" with these channels, shown in a recording view.
  TUnit& LoadOne(const std::vector<std::string>& channels) {
    // The view is set before the units load, so the title already reflects the loaded unit.
    world_.SetView(&view_);
    TServerConfig config = Unit("net");
    for (const std::string& name : channels) config.channels.push_back(NewChannelConfig(name, false));
    TWorldConfig tree;
    tree.units = {config};
    world_.LoadUnits(tree);
    // The tree holds a single unit, so front() is the unit that was just loaded.
    return *world_.Units().front();
  }

  TServerConfig Unit(const std::string& name, bool auto_connect = false) {
    TServerConfig config;
    config.name = name;
    config.nick = "me";
    config.hostname = "127.0.0.1";
    // Each call picks its own port on 127.0.0.1.
    config.port = test::FreeLoopbackPort();
    config.auto_connect = auto_connect;
    return config;
  }
};

TEST_F(WorldTest, RepeatedUnitNamesGetUnderscores) {
  TWorldConfig tree;
  tree.units = {Unit("X"), Unit("X"), Unit("X")};
  world_.LoadUnits(tree);
  ASSERT_EQ(world_.Units().size(), 3u);
  // Each repeat of a name gets one more underscore: the second is "X_", the third "X__".
  EXPECT_EQ(world_.Units()[1]->Name(), "X_");
  EXPECT_EQ(world_.Units()[2]->Name(), "X__");
  // Adding "X_" is refused with nullptr because that name is already taken.
  EXPECT_EQ(world_.AddUnit(Unit("X_")), nullptr);
}

TEST_F(WorldTest, HoldingCtrlLeavesEveryUnitUnconnected) {
  // With Ctrl held at start-up, even units marked auto_connect stay Idle after 10000 of loop time.
  view_.ctrl = true;
  world_.SetView(&view_);
  TWorldConfig tree;
  tree.units = {Unit("a", true), Unit("b", true)};
  world_.LoadUnits(tree);
  world_.Attach();
  world_.StartConnections({});
  loop_.Advance(10000);
  for (const auto& unit : world_.Units()) EXPECT_EQ(unit->State(), TUnitState::Idle);
}

TEST_F(WorldTest, TitleFollowsTheSelection) {
  TUnit& unit = LoadOne({"#c"});
  // After loading, the title shows the nick and the unit name; selecting the channel replaces the
  // unit name with the channel and its member count (0 here); with nothing selected only the
  // program name remains.
  EXPECT_EQ(view_.title, "(me)[+] net - Zephlora 2.18");
  world_.Select(&unit, unit.FindChannel("#c"));
  EXPECT_EQ(view_.title, "(me) #c(0" + Sjis("人") + ")[]  - Zephlora 2.18");
  world_.Select(nullptr, nullptr);
  EXPECT_EQ(view_.title, "Zephlora 2.18");
}

TEST_F(WorldTest, LineActionsOfGoneTargetsDoNothing) {
  TUnit& unit = LoadOne({"#c", "#d"});
  TChannel& c = *unit.FindChannel("#c");
  // The key holds ids rather than objects, so it can still be used after the channel is gone.
  TLinkKey to_c = TLinkKey::ForTarget(unit.Id(), c.Id());
  world_.OnLogLineAction(to_c);
  EXPECT_EQ(world_.SelectedTarget(), &c);
  world_.Select(&unit, nullptr);
  world_.CloseTarget(unit, c);
  // The channel is closed, so the same key finds no target and leaves the selection as it was: the
  // unit is selected, with no target.
  world_.OnLogLineAction(to_c);
  EXPECT_EQ(world_.SelectedTarget(), nullptr);
  EXPECT_EQ(world_.SelectedUnit(), &unit);
}

// Entries the user configured are his, whatever their names: a save that
// dropped them would lose them from the file for good.
TEST_F(WorldTest, EveryConfiguredChannelIsSaved) {
  // The names include an empty one, one with no prefix, one with a space and one starting with
  // '%'; all come back unchanged and in order.
  LoadOne({"#c", "", "noprefix", "#a b", "%jp"});
  TWorldConfig tree = world_.CollectConfig();
  std::vector<std::string> saved;
  for (const TChannelConfig& channel : tree.units.front().channels) saved.push_back(channel.name);
  EXPECT_EQ(saved, (std::vector<std::string>{"#c", "", "noprefix", "#a b", "%jp"}));
}

TEST_F(WorldTest, HistoriesKeepAsManyLinesAsAChannelLog) {
  prefs_.ChannelLogMaxLines = 2;
  // The history limits follow ChannelLogMaxLines only once PreferencesChanged runs. Of three lines
  // added, "one" is dropped and "two" becomes the first.
  world_.PreferencesChanged();
  for (TLineHistory* history : {&world_.KeywordHistory(), &world_.UrlHistory()}) {
    for (const char* body : {"one", "two", "three"}) {
      TLogLineSource entry;
      entry.body = body;
      history->Add(entry);
    }
    ASSERT_EQ(history->Lines().Count(), 2u);
    EXPECT_EQ(history->Lines().At(0).text, "two");
  }
}

TEST_F(WorldTest, MembersTakeTheirGroupOnceTheGroupsChange) {
  TChannel& c = *LoadOne({"#c"}).FindChannel("#c");
  c.AddMember(TMember("bob", "b", "example.jp"), false);
  c.AddMember(TMember("me2", "m", "home.jp"), false);
  prefs_.groups[2].masks = {"bob!*@*.jp"};
  prefs_.self_masks = {"*!m@home.jp"};
  // The members were added before the masks changed, and PreferencesChanged regroups them: bob
  // matches group 2's mask, and me2 matches the self mask by user and host.
  world_.PreferencesChanged();
  const TMember* bob = c.Members().FindMember("bob");
  EXPECT_EQ(bob->group, kMemberGroupUser);
  EXPECT_EQ(bob->group_index, 2);
  EXPECT_EQ(c.Members().FindMember("me2")->group, kMemberGroupSelf);
}

TEST_F(WorldTest, MarksByName) {
  TUnit& unit = LoadOne({"#c"});
  world_.SetMark(unit, "#c", "keyword");
  // "#nowhere" is no channel of the unit, so the newtalk mark lands on the unit itself.
  world_.SetMark(unit, "#nowhere", "newtalk");
  EXPECT_TRUE(unit.FindChannel("#c")->KeywordMark());
  EXPECT_TRUE(unit.NewTalkMark());
  // "normal" clears the keyword mark that was set earlier.
  world_.SetMark(unit, "#c", "normal");
  EXPECT_FALSE(unit.FindChannel("#c")->KeywordMark());
}

}  // namespace
}  // namespace zeph
