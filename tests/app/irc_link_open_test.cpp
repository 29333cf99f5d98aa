// An irc:// link handed to the program: the unit with the link's server
// joins its channel, or a new unit is added once the user agrees.
#include "app/irc_link_open.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/application.h"
#include "engine/channel.h"
#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "settings/tree_file.h"
#include "support/loopback_peer.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

// Answers every prompt from its fields and records each label or question in asked, so a test can
// check that nothing was asked or compare the exact question. AskText returns nick, empty by
// default, which acts as a cancelled prompt.
class TAnsweringAsker : public TCommandAsker {
 public:
  bool agree = true;
  std::optional<std::string> nick;
  std::vector<std::string> asked;
  std::optional<std::string> AskText(const std::string& title, const std::string& label, const std::string&) override {
    asked.push_back(label);
    return nick;
  }
  bool AskYesNo(const std::string& text, const std::string&) override {
    asked.push_back(text);
    return agree;
  }
};

class IrcLinkOpenTest : public testing::Test {
 protected:
  test::TTempDir home_;
  TPollLoop loop_;
  test::TLoopbackPeer server_{loop_};
  TAppFolders folders_ = TAppFolders::Setup(home_.Path(), "taro", "");
  std::unique_ptr<TApplication> app_;
  TAnsweringAsker asker_;

  // Writes tree.ini with one unit aimed at the loopback peer, or with no unit, then builds and
  // starts the application from it. The preferences are changed after loading and before
  // CreateWorld, so the world is built with them.
  void Open(bool with_unit = true) {
    TWorldConfig tree;
    if (with_unit) {
      TServerConfig unit = server_.ServerEntry("a");
      unit.hostname = "127.0.0.1 (Test net)";
      unit.username = "alogin";
      unit.realname = "A Real";
      unit.channels.push_back(NewChannelConfig("#keyed", false));
      // The stored key that the later link to keyed must fall back on.
      unit.channels.back().password = "k1";
      tree.units.push_back(unit);
    }
    folders_.CreateAll();
    ASSERT_TRUE(SaveTree(folders_.config / "tree.ini", tree));
    app_ = std::make_unique<TApplication>(loop_, folders_);
    app_->LoadAllSettings();
    app_->Preferences().Installed = true;
    app_->Preferences().EnableAutoPong = false;
    app_->CreateWorld();
    app_->Start({});
  }
  TWorld& World() { return app_->World(); }
  TUnit& A() { return *World().Units().front(); }
  // Waits for the client's USER line, answers with the 001 welcome and runs the loop until the
  // unit reports it is logged in.
  void LogIn() {
    ASSERT_TRUE(server_.WaitFor("USER "));
    server_.Send(":irc.test 001 a :Welcome\r\n");
    ASSERT_TRUE(loop_.RunUntil([&] { return A().IsLoggedIn(); }));
  }
  // Dereferenced without a check: every URL handed to it must parse.
  TIrcLink Link(const std::string& url) { return *ParseIrcLink(url); }
};

TEST_F(IrcLinkOpenTest, TheUnitOfTheServerJoinsAtOnceWhenLoggedIn) {
  Open();
  A().Connect();
  LogIn();
  // Clears the selection, so the check at the end shows that opening the link selected the unit.
  World().Select(nullptr, nullptr);
  server_.ClearReceived();
  OpenIrcLink(World(), Link("irc://127.0.0.1:" + std::to_string(server_.Port()) + "/%E6%97%A5%E6%9C%AC"), asker_);
  // The channel name goes out in the unit's wire encoding (ISO-2022-JP).
  EXPECT_TRUE(server_.WaitFor("JOIN #\x1B$BF|K\\\x1B(B\r\n")) << server_.Received();
  // A stored key stands in for one the link lacks.
  OpenIrcLink(World(), Link("irc://127.0.0.1:" + std::to_string(server_.Port()) + "/keyed"), asker_);
  // The link named keyed without a #, yet the JOIN goes to #keyed with k1, so the name was
  // prefixed and matched to the configured channel.
  EXPECT_TRUE(server_.WaitFor("JOIN #keyed k1\r\n")) << server_.Received();
  EXPECT_EQ(World().SelectedUnit(), &A());
  // The server was found among the existing units, so nothing was asked and no unit was added.
  EXPECT_TRUE(asker_.asked.empty());
  EXPECT_EQ(World().Units().size(), 1u);
}

TEST_F(IrcLinkOpenTest, AnIdleUnitConnectsAndJoinsAtLogin) {
  Open();
  // The unit is not connected yet: the link starts the connection, and the JOIN with the link's
  // key goes out only after the login.
  OpenIrcLink(World(), Link("irc://127.0.0.1:" + std::to_string(server_.Port()) + "/#later?key=pw"), asker_);
  LogIn();
  EXPECT_TRUE(server_.WaitFor("JOIN #later pw\r\n")) << server_.Received();
}

TEST_F(IrcLinkOpenTest, AnotherServerIsAddedOnlyWhenTheUserAgrees) {
  Open();
  asker_.agree = false;
  // Port 1 matches no unit, so the user is asked; with the answer no, the unit count stays at one.
  OpenIrcLink(World(), Link("ircs://127.0.0.1:1/#new"), asker_);
  EXPECT_EQ(World().Units().size(), 1u);
  ASSERT_EQ(asker_.asked.size(), 1u);
  // The exact question, compared after conversion by Sjis.
  EXPECT_EQ(asker_.asked[0], Sjis("サーバ 127.0.0.1 (ポート 1) を追加して接続しますか？"));

  asker_.agree = true;
  // Agreeing adds a unit built from the link (port 1, TLS for ircs), selects it, takes nick and
  // username from the existing unit and saves the tree at once, as the reload from tree.ini shows.
  OpenIrcLink(World(), Link("ircs://127.0.0.1:1/#new"), asker_);
  ASSERT_EQ(World().Units().size(), 2u);
  TUnit& added = *World().Units().back();
  EXPECT_EQ(World().SelectedUnit(), &added);
  EXPECT_EQ(added.Config().port, 1);
  EXPECT_TRUE(added.Config().use_tls);
  EXPECT_EQ(added.Config().nick, "a");  // the identity the user already goes by
  EXPECT_EQ(added.Config().username, "alogin");
  TWorldConfig saved;
  ASSERT_TRUE(LoadTree(folders_.config / "tree.ini", &saved));
  EXPECT_EQ(saved.units.size(), 2u);

  // The same server again: no second copy, and a name of its own for a
  // third server on the same host.
  OpenIrcLink(World(), Link("ircs://127.0.0.1:1/#new"), asker_);
  // The same host on another port is a different server: a third unit, named after the host with
  // the port in parentheses.
  OpenIrcLink(World(), Link("irc://127.0.0.1:2"), asker_);
  ASSERT_EQ(World().Units().size(), 3u);
  EXPECT_EQ(World().Units().back()->Name(), "127.0.0.1 (2)");
}

TEST_F(IrcLinkOpenTest, WithoutAnyServerTheNicknameIsAskedFor) {
  // With no unit to copy an identity from, the nickname is asked for; the empty answer leaves the
  // world with no unit.
  Open(false);
  OpenIrcLink(World(), Link("irc://127.0.0.1:1/#x"), asker_);  // asked, then no nickname given
  EXPECT_TRUE(World().Units().empty());
  asker_.nick = Sjis("太郎");
  OpenIrcLink(World(), Link("irc://127.0.0.1:1/#x"), asker_);
  ASSERT_EQ(World().Units().size(), 1u);
  EXPECT_EQ(A().Config().nick, Sjis("太郎"));
  // With no unit to copy from, the username comes out as four underscores.
  EXPECT_EQ(A().Config().username, "____");
}

}  // namespace
}  // namespace zeph
