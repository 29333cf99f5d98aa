// The member information window follows its channel's members, asks for
// their details again and saves them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <fstream>
#include <sstream>

#include "display/widgets/log_file_commands.h"
#include "display/widgets/screen_look.h"
#include "engine/channel.h"
#include "engine/widgets/member_detail_model.h"
#include "engine/widgets/member_info_window.h"
#include "platform/qt/qt_text.h"
#include "platform/sjis.h"
#include "protocol/numeric_test_fixture.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

// Logs in, joins #a/b with itself and the op bob, and takes a WHO reply for bob only. The registry
// is then built over the fixture's world. The slash in the channel name shows up again in the save
// file name.
class MemberInfoWindowTest : public test::NumericTest {
 protected:
  void SetUp() override {
    LogIn();
    Receive(":me!u@h JOIN :#a/b\n:irc.test 353 me = #a/b :me @bob\n:irc.test 366 me #a/b :End\n"
            ":irc.test 352 me #a/b ~b b.example irc.test bob H@ :0 Bob Builder");
    // Takes what login and join sent, so later checks count only the window's own commands.
    Sent();
    channel_ = unit_->FindChannel("#a/b");
    ASSERT_NE(channel_, nullptr);
    registry_ = std::make_unique<TMemberInfoWindows>(*world_);
  }
  // Drops the registry first, as it was built over *world_.
  void TearDown() override { registry_.reset(); }
  // Display text of one model cell: column 0 is the prefix, then nick, host at 3, real name,
  // server, account and away state.
  QString Cell(TMemberInfoWindow& window, int row, int column) {
    return window.Model().index(row, column).data().toString();
  }

  TChannel* channel_ = nullptr;
  std::unique_ptr<TMemberInfoWindows> registry_;
};

TEST_F(MemberInfoWindowTest, ShowsTheColumnsAndFollowsTheMembers) {
  // A second Open for the same channel hands back the window already open.
  TMemberInfoWindow& window = registry_->Open(*channel_);
  EXPECT_EQ(&registry_->Open(*channel_), &window);  // one per channel
  EXPECT_EQ(window.windowTitle(), ToQString("#a/b" + Sjis(" のメンバ情報 - ") + unit_->Name()));
  ASSERT_EQ(window.Model().columnCount(), 8);
  EXPECT_EQ(window.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ニックネーム"));
  // Two rows, bob and me; bob sits in row 0 with his "@".
  ASSERT_EQ(window.Model().rowCount(), 2);
  EXPECT_EQ(Cell(window, 0, 0), "@");
  EXPECT_EQ(Cell(window, 0, 1), "bob");
  EXPECT_EQ(Cell(window, 0, 3), "b.example");
  EXPECT_EQ(Cell(window, 0, 4), "Bob Builder");
  EXPECT_EQ(Cell(window, 0, 5), "irc.test");
  // The account and the away state follow in columns of their own.
  Receive(":bob!~b@b.example ACCOUNT bobacct\n:bob!~b@b.example AWAY :lunch");
  EXPECT_EQ(Cell(window, 0, 6), "bobacct");
  EXPECT_EQ(Cell(window, 0, 7), QStringLiteral("離席中"));

  Receive(":carol!c@c.example JOIN :#a/b");
  EXPECT_EQ(window.Model().rowCount(), 3);
  Receive(":bob!b@b.example PART #a/b");
  EXPECT_EQ(window.Model().rowCount(), 2);

  // The 315 ends the first WHO answer, so Refresh may ask again; the answers to that request
  // update the members and the window while the unit's log stays the same length.
  Receive(":irc.test 315 me #a/b :End of WHO list");  // the first answer is in
  window.Refresh();
  EXPECT_TRUE(SentIs({"WHO #a/b"}));
  // The new answers refresh the window instead of printing as *who lines.
  size_t unit_lines = unit_->Log().Count();
  Receive(":irc.test 352 me #a/b ~c c2.example irc.test carol H :0 Carol C\n:irc.test 315 me #a/b :End");
  EXPECT_EQ(unit_->Log().Count(), unit_lines);
  EXPECT_EQ(channel_->Members().FindMember("carol")->host, "c2.example");
  bool shown = false;
  for (int row = 0; row < window.Model().rowCount(); ++row)
    shown = shown || (Cell(window, row, 1) == "carol" && Cell(window, row, 3) == "c2.example");
  EXPECT_TRUE(shown);
  EXPECT_TRUE(channel_->WhoComplete());
  // Whois for row 0 sends exactly one command after the WHO.
  window.WhoisAt(0);
  EXPECT_EQ(Sent().size(), 1u);

  // The channel goes: the window closes and shows nothing.
  registry_->TargetRemoved(*channel_);
  EXPECT_EQ(window.Model().rowCount(), 0);
}

// Answers the save command's questions and records them.
class TAnswers : public TLogFileQuestions {
 public:
  // The path handed back from AskSavePath.
  std::filesystem::path target;
  // The file name the window suggested.
  QString proposed;
  int confirmations = 0;
  QStringList failures;
  std::optional<std::filesystem::path> AskSavePath(QWidget*, const QString& name) override {
    proposed = name;
    return target;
  }
  // Counts the question and always declines, so an existing file is never overwritten.
  bool Confirm(QWidget*, const QString&) override { return ++confirmations, false; }
  void Failed(QWidget*, const QString& text) override { failures << text; }
};

TEST_F(MemberInfoWindowTest, SavesUnderTheProposedNameAndSaysWhenItCannot) {
  TMemberInfoWindow& window = registry_->Open(*channel_);
  test::TTempDir dir;
  TAnswers answers;
  answers.target = dir.Path() / "out.txt";
  window.questions = &answers;

  window.SaveToFile();
  // "#a/b" becomes "#a_b" with "-members.txt" added.
  EXPECT_EQ(answers.proposed, "#a_b-members.txt");
  std::ifstream in(answers.target, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // One CR LF line per member, bob then me: the nick, user, host, server and real name split by
  // tabs, without the prefix. Me has no WHO reply, so its server and real name are empty.
  EXPECT_EQ(text.str(), "bob\t~b\tb.example\tirc.test\tBob Builder\r\nme\tu\th\t\t\r\n");

  // The same target now exists, so the overwrite question comes exactly once.
  window.SaveToFile();  // exists, and the question is declined
  EXPECT_EQ(answers.confirmations, 1);

  // A missing folder cannot be opened, so the failure text is reported instead.
  answers.target = dir.Path() / "missing" / "out.txt";
  window.SaveToFile();
  EXPECT_EQ(answers.failures, QStringList{QStringLiteral("ファイルを開けませんでした")});
}

TEST_F(MemberInfoWindowTest, ClosingGivesBackThePlaceAndTheColumnWidths) {
  TWindowEntry stored;
  // Runs on each window as it opens, giving it a rectangle, eight column widths and the hook that
  // receives the geometry on close.
  registry_->prepare = [&](TMemberInfoWindow& window) {
    window.ApplyGeometry({TWindowRect::At(10, 20, 500, 300), {30, 90, 80, 120, 100, 110, 70, 40}});
    window.store_geometry = [&](const TWindowEntry& geometry) { stored = geometry; };
  };
  // The close button and Escape alike.
  for (bool escape : {false, true}) {
    stored = {};
    TMemberInfoWindow& window = registry_->Open(*channel_);
    if (escape)
      QTest::keyClick(&window, Qt::Key_Escape);
    else
      window.close();
    EXPECT_EQ(stored.rect.Width(), 500) << escape;
    EXPECT_EQ(stored.rect.Height(), 300);
    EXPECT_EQ(stored.header, (std::vector<int>{30, 90, 80, 120, 100, 110, 70, 40}));
    // Runs the pending deferred deletes so the closed window is gone before the next round opens a
    // new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The member list's font and colours of the view settings, followed when
// they change, in open windows and new ones.
TEST_F(MemberInfoWindowTest, TakesTheMemberListLookAndFollowsItsChanges) {
  // Colours are written with red in the low byte: 0x302010 shows as (0x10, 0x20, 0x30). Of the
  // selected pair, the first is the text colour and the second the highlight.
  auto look_of = [](int size, std::uint32_t text, std::uint32_t back) {
    TViewSettings settings;
    settings.list_font.size = size;
    settings.list_font.color = text;
    settings.list_back_color = back;
    settings.list_selected = {0x00FF00, 0x800000};
    return ApplyViewSettings(settings, {}, false, 96);
  };
  auto first = look_of(140, 0x0000FF, 0x302010);
  // Set before Open, so a new window takes it; the second SetLook checks that an open window
  // follows a change.
  registry_->SetLook(first);
  TMemberInfoWindow& window = registry_->Open(*channel_);
  const QPalette& palette = window.View().palette();
  EXPECT_EQ(palette.color(QPalette::Base), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(palette.color(QPalette::Text), QColor(0xFF, 0, 0));
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), QColor(0, 0, 0x80));
  EXPECT_EQ(palette.color(QPalette::HighlightedText), QColor(0, 0xFF, 0));
  EXPECT_EQ(window.View().font(), first->ListFont());

  auto second = look_of(90, 0x000000, 0xFFFFFF);
  registry_->SetLook(second);
  EXPECT_EQ(window.View().font(), second->ListFont());
  EXPECT_EQ(window.View().palette().color(QPalette::Base), QColor(Qt::white));
}

}  // namespace
}  // namespace zeph
