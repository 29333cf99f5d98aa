// The server tree, the member list and the input line drawn with the view
// settings' colours and fonts, following marks, nick changes and the
// settings dialog.
#include <QApplication>
#include <QBrush>
#include <QDialog>
#include <QListView>
#include <QTimer>
#include <QTreeView>

#include "display/view_realise.h"
#include "display/widgets/history_window.h"
#include "display/widgets/screen_look.h"
#include "widgets/main_frame_fixture.h"

namespace zeph {
namespace {

// The colours a row shows on screen. The defaulted == compares both colours, so EXPECT_EQ can
// compare a model's pair with an expected pair.
struct TShownPair {
  QColor text;
  QColor back;
  bool operator==(const TShownPair&) const = default;
};

// Prints both colours as QColor names, so a failed EXPECT_EQ on pairs shows readable values.
std::ostream& operator<<(std::ostream& out, const TShownPair& pair) {
  return out << pair.text.name().toStdString() << " on " << pair.back.name().toStdString();
}

// Passes both settings colours through ScreenColor, so expected values take the same QColor form
// as the colours read back from the model or the screen.
TShownPair Expected(const TColorPair& pair) { return {ScreenColor(pair.text), ScreenColor(pair.back)}; }

// What the model gives an unselected row.
TShownPair RolePair(const QModelIndex& index) {
  // Reads the brushes of the foreground and background roles and takes their colours.
  return {index.data(Qt::ForegroundRole).value<QBrush>().color(), index.data(Qt::BackgroundRole).value<QBrush>().color()};
}

// The colour drawn right of the row's text, where only its background shows.
QColor DrawnBack(QAbstractItemView& view, const QModelIndex& index) {
  // Renders the whole viewport and samples one pixel two pixels inside the row's right edge, at
  // its vertical centre. The view must already be shown and laid out.
  const QRect rect = view.visualRect(index);
  return view.viewport()->grab().toImage().pixelColor(rect.right() - 2, rect.center().y());
}

class MainFrameColoursTest : public MainFrameTest {
 protected:
  // A fixed size gives the rows room, and processEvents lets layout and the first paint finish
  // before any visualRect or grab.
  void Show() {
    frame_->resize(900, 600);
    frame_->show();
    QApplication::processEvents();
  }
  const TViewSettings& Look() { return app_->ViewSettings(); }
  QTreeView& Tree() { return *frame_->ServerTree(); }
  // The first child of the first root row: the server "a" is the only unit, and #room is its only
  // channel.
  QModelIndex RoomRow() { return Tree().model()->index(0, 0, Tree().model()->index(0, 0, {})); }
  // Returns the first visible child list view that has a model, or null when none is shown. The
  // tests assert against null.
  QListView* Members() {
    for (QListView* view : frame_->findChildren<QListView*>())
      if (view->isVisible() && view->model()) return view;
    return nullptr;
  }
  // Returns the first row whose text ends with the nick, so text before the nick on the row does
  // not stop a match. Returns an invalid index when no row matches.
  QModelIndex MemberRow(QListView& list, const char* nick) {
    QAbstractItemModel& model = *list.model();
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.index(row, 0).data().toString().endsWith(QString::fromUtf8(nick))) return model.index(row, 0);
    return {};
  }
  void RunSettingsOk() {
    // trigger() blocks while the dialog runs its own loop. This zero-delay timer, queued first,
    // fires inside that loop and accepts whichever modal widget is active.
    QTimer::singleShot(0, [] { static_cast<QDialog*>(QApplication::activeModalWidget())->accept(); });
    Item("setup")->trigger();
  }
};

// The strongest mark decides the colours; an unmarked node has the tree
// font's colour on the tree background; the selected node the selected
// pair whatever its marks.
TEST_F(MainFrameColoursTest, TreeNodesTakeTheirStrongestMarksPairAndTheSelectedPairWhenSelected) {
  Open();
  Show();
  const TViewSettings& look = Look();
  struct TCase {
    const char* name;
    std::function<void(TTreeNode&)> mark;
    TColorPair expected;
  };
  // The first case is the unmarked node. Its expected pair is the baseline for the bold check
  // below.
  const std::vector<TCase> cases = {
      {"none", [](TTreeNode&) {}, {look.tree_font.color, look.tree_back_color}},
      {"unread", [](TTreeNode& n) { n.SetUpdateMark(); }, look.tree_update},
      {"new talk over unread", [](TTreeNode& n) { n.SetUpdateMark(), n.SetNewTalkMark(); }, look.tree_new_talk},
      {"keyword over both",
       [](TTreeNode& n) { n.SetUpdateMark(), n.SetNewTalkMark(), n.SetKeywordMark(); },
       look.tree_keyword},
  };
  for (const TCase& c : cases) {
    // Marks are cleared before each case so that earlier marks cannot outrank the ones this case
    // sets.
    Room().ClearMarks();
    c.mark(Room());
    EXPECT_EQ(RolePair(RoomRow()), Expected(c.expected)) << c.name;
    EXPECT_EQ(DrawnBack(Tree(), RoomRow()), ScreenColor(c.expected.back)) << c.name;
    // A node is drawn bold exactly when its expected pair differs from the unmarked pair.
    EXPECT_EQ(RoomRow().data(Qt::FontRole).value<QFont>().bold(), c.expected != cases[0].expected) << c.name;
  }

  // Selecting through the world must move the tree's current index to the room row. This is
  // asserted before the selected colours are checked.
  World().Select(&Unit(), &Room());
  ASSERT_EQ(Tree().currentIndex(), RoomRow());
  EXPECT_EQ(DrawnBack(Tree(), RoomRow()), ScreenColor(look.tree_selected.back));
  // The selected text colour and the tree background are read from the palette, not from pixels.
  EXPECT_EQ(Tree().palette().color(QPalette::HighlightedText), ScreenColor(look.tree_selected.text));
  EXPECT_EQ(Tree().palette().color(QPalette::Base), ScreenColor(look.tree_back_color));
}

// Self, a user group, anyone else and the selection; a nick change moves a
// member into the group that matches the new nick.
TEST_F(MainFrameColoursTest, MembersTakeTheSelfGroupPlainAndSelectedPairs) {
  // Group 1's mask matches bob now and, after the rename, bobby.
  Open([](TPreferences& prefs) { prefs.groups[1].masks = {"bob*!*@*"}; });
  Show();
  LogIn();
  JoinRoom();
  server_.Send(":bob!b@b.example JOIN :#room\r\n:carol!c@c.example JOIN :#room\r\n");
  // Both JOIN lines arrive in one send, and carol's comes last, so waiting for carol covers bob
  // too.
  ASSERT_TRUE(loop_.RunUntil([&] { return Room().Members().FindMember("carol") != nullptr; }));
  QListView* list = Members();
  ASSERT_NE(list, nullptr);
  const TViewSettings& look = Look();
  const TColorPair plain{look.list_font.color, look.list_back_color};

  // "a" is this client's own nick, as in the server entry and the JOIN line in JoinRoom.
  EXPECT_EQ(RolePair(MemberRow(*list, "a")), Expected(look.list_self));
  EXPECT_EQ(RolePair(MemberRow(*list, "bob")), Expected(look.list_groups[1]));
  EXPECT_EQ(RolePair(MemberRow(*list, "carol")), Expected(plain));
  EXPECT_EQ(DrawnBack(*list, MemberRow(*list, "bob")), ScreenColor(look.list_groups[1].back));

  // ClearAndSelect leaves only bob selected, so his drawn background switches to the selected
  // pair.
  list->selectionModel()->select(MemberRow(*list, "bob"), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(DrawnBack(*list, MemberRow(*list, "bob")), ScreenColor(look.list_selected.back));

  // carol renames to a nick that matches the group mask, and self renames to z. Waiting for z, the
  // later line, covers both renames.
  server_.Send(":carol!c@c.example NICK :bobby\r\n:a!u@h NICK :z\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return Room().Members().FindMember("z") != nullptr; }));
  EXPECT_EQ(RolePair(MemberRow(*list, "bobby")), Expected(look.list_groups[1]));
  EXPECT_EQ(RolePair(MemberRow(*list, "z")), Expected(look.list_self));
}

// An away member's text fades halfway into the background until he is
// back; his tooltip tells his address, account and away state.
TEST_F(MainFrameColoursTest, AnAwayMemberIsFadedAndHisTooltipTellsHisAccount) {
  Open();
  Show();
  LogIn();
  JoinRoom();
  server_.Send(":carol!c@c.example JOIN :#room\r\n:carol!c@c.example ACCOUNT carolacct\r\n"
               ":carol!c@c.example AWAY :lunch\r\n");
  // True only while carol exists and is flagged away. The negated form waits for her return.
  auto away = [&] { return Room().Members().FindMember("carol") && Room().Members().FindMember("carol")->away; };
  ASSERT_TRUE(loop_.RunUntil(away));
  QListView* list = Members();
  ASSERT_NE(list, nullptr);
  const QColor plain = ScreenColor(Look().list_font.color);
  const QColor back = ScreenColor(Look().list_back_color);
  const QColor faded = RolePair(MemberRow(*list, "carol")).text;
  // The faded text is the per-channel average of text and background, with 1 of tolerance for
  // rounding. For example, 0 and 255 give 127 or 128.
  EXPECT_NEAR(faded.red(), (plain.red() + back.red()) / 2, 1);
  EXPECT_NEAR(faded.green(), (plain.green() + back.green()) / 2, 1);
  EXPECT_NEAR(faded.blue(), (plain.blue() + back.blue()) / 2, 1);
  EXPECT_EQ(MemberRow(*list, "carol").data(Qt::ToolTipRole).toString(),
            QStringLiteral("carol (c@c.example)\nアカウント: carolacct\n離席中"));

  // AWAY with no message clears the away state.
  server_.Send(":carol!c@c.example AWAY\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return !away(); }));
  EXPECT_EQ(RolePair(MemberRow(*list, "carol")).text, plain);
}

// OK in the settings dialog recolours the open tree, member list and input
// line in place.
TEST_F(MainFrameColoursTest, SettingsChangeRecoloursTheOpenPanes) {
  Open();
  Show();
  LogIn();
  JoinRoom();
  QListView* list = Members();
  ASSERT_NE(list, nullptr);
  // The server is selected, not the room, so the marked room row shows the update pair rather than
  // the selected pair.
  World().Select(&Unit(), nullptr);
  Room().SetUpdateMark();

  // The settings are edited in place, and only accepting the dialog pushes them to the open panes.
  TViewSettings& settings = app_->ViewSettings();
  settings.tree_update = {0x0000FF, 0x00FF00};
  settings.tree_back_color = 0x202020;
  settings.list_self = {0xFFFFFF, 0x800000};
  settings.edit_back_color = 0x00FFFF;
  settings.edit_font.size = 160;
  RunSettingsOk();

  EXPECT_EQ(RolePair(RoomRow()), Expected(settings.tree_update));
  EXPECT_EQ(DrawnBack(Tree(), RoomRow()), ScreenColor(0x00FF00));
  EXPECT_EQ(Tree().palette().color(QPalette::Base), ScreenColor(0x202020));
  EXPECT_EQ(RolePair(MemberRow(*list, "a")), Expected(settings.list_self));
  EXPECT_EQ(DrawnBack(*list, MemberRow(*list, "a")), ScreenColor(0x800000));
  TInputBox& input = *frame_->InputLine();
  EXPECT_EQ(input.palette().color(QPalette::Base), ScreenColor(0x00FFFF));
  EXPECT_EQ(input.palette().color(QPalette::Text), ScreenColor(settings.edit_font.color));
  // The font size in settings units is turned into pixels with the screen's DPI.
  EXPECT_EQ(input.font().pixelSize(), FontPixelHeight(160, ScreenDpi()));
}

// The history windows draw with the logs' colours, and follow them.
TEST_F(MainFrameColoursTest, HistoryWindowsTakeTheLogBackground) {
  Open();
  Show();
  // The colour is set before the window opens, so the first check covers opening. The second
  // change covers a window already open.
  app_->ViewSettings().channel_log_back.color = 0x302010;
  RunSettingsOk();
  Item("urlhistory")->trigger();
  THistoryWindow* history = nullptr;
  // The last history window found among the top-level widgets is kept.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<THistoryWindow*>(window)) history = found;
  ASSERT_NE(history, nullptr);
  // The pixel at (3,3) of the viewport is taken as the background colour.
  auto back = [&] { return history->View().viewport()->grab().toImage().pixelColor(3, 3); };
  EXPECT_EQ(back(), ScreenColor(0x302010));
  app_->ViewSettings().channel_log_back.color = 0x102030;
  RunSettingsOk();
  EXPECT_EQ(back(), ScreenColor(0x102030));
}

}  // namespace
}  // namespace zeph
