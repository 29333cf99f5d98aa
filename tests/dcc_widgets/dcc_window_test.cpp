// The DCC window over a manager on a hand-driven loop: the panes follow the
// manager's notices, the menus act on the selected entries, and the layout
// goes to window.ini and back.
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "dcc/dcc_support.h"
#include "dcc/widgets/dcc_window.h"
#include "dcc/widgets/transfer_model.h"
#include "platform/sjis.h"
#include "settings/window_layout.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {
namespace fs = std::filesystem;
using test::kDccUnit;
constexpr auto kReceive = TTransferKind::Receive;
constexpr auto kSend = TTransferKind::Send;
// The address of every offer; the address column shows it as 127.0.0.1.
constexpr uint32_t kLoopback = 0x7F000001;

// Creates the one QApplication the widgets need, keeping argc and argv static because Qt holds on
// to them.
void App() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "dcc_widgets_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Reads the text the view shows for a cell.
QString Cell(const QAbstractItemModel& model, int row, int column) {
  return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

class DccWindowTest : public ::testing::Test {
 protected:
  // side_ is built from dir_ and loop_, which are declared before it and so are constructed first;
  // received files land in the "in" folder.
  DccWindowTest() : side_(loop_, dir_.Path() / "in", test::FreeLoopbackPort()) {
    App();
    // Offers wait for the user instead of starting, so each test starts its entries itself.
    side_.prefs.DCCReceiveAction = 1;
    window_ = std::make_unique<TDccWindow>(side_.manager, side_.prefs);
    // Opening files and asking questions are replaced by recorders, so nothing is launched and no
    // dialog blocks. confirm answers with answer_, which stays false (Cancel) until a test changes
    // it.
    window_->open_path = [this](const QString& path) { opened_.push_back(path); };
    window_->confirm = [this](const QString& question) {
      questions_.push_back(question);
      return answer_;
    };
  }
  uint64_t Offer(const std::string& name, int port = 1100, int64_t size = 1000) {
    // Returns the new entry's id; the offer is expected to be accepted.
    return *side_.manager.OnFileOffer(kDccUnit, "peer", TDccSend{name, kLoopback, port, size, 0}, {});
  }
  void Select(TTransferKind kind, std::initializer_list<int> rows) {
    QTreeView& view = window_->View(kind);
    // The selection is cleared first, so only the listed rows end up selected, each as a whole
    // row.
    view.clearSelection();
    for (int row : rows)
      view.selectionModel()->select(view.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QAbstractItemModel& Model(TTransferKind kind) { return window_->Model(kind); }

  test::TTempDir dir_;
  TPollLoop loop_;
  test::TDccSide side_;
  std::unique_ptr<TDccWindow> window_;
  std::vector<QString> opened_;
  std::vector<QString> questions_;
  bool answer_ = false;
};

TEST_F(DccWindowTest, PanesFollowTheManagersRowsAndShowTheirColumns) {
  // The receive pane has one more column than the send pane, and the two first headers differ.
  EXPECT_EQ(Model(kReceive).columnCount(), 9);
  EXPECT_EQ(Model(kSend).columnCount(), 8);
  EXPECT_EQ(Model(kReceive).headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("送信元"));
  EXPECT_EQ(Model(kSend).headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("送信先"));
  // The size column is right-aligned.
  EXPECT_EQ(Model(kReceive).headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight,
            Qt::AlignRight);

  Offer("a.txt", 1100);
  // The name arrives as Shift_JIS bytes, and the pane shows it decoded.
  Offer(Sjis("日本.txt"), 1101, 1234567);
  ASSERT_EQ(Model(kReceive).rowCount(), 2);
  EXPECT_EQ(Cell(Model(kReceive), 0, 0), "peer");
  EXPECT_EQ(Cell(Model(kReceive), 1, 1), QString::fromUtf8("日本.txt"));
  EXPECT_EQ(Cell(Model(kReceive), 1, 2), QString::fromUtf8("待機"));
  // Sizes show as position over total with thousands separators, here 0 of 1234567.
  EXPECT_EQ(Cell(Model(kReceive), 1, 3), "0 / 1,234,567");
  EXPECT_EQ(Cell(Model(kReceive), 0, 7), "127.0.0.1:1100");

  // A change of state shows at once, without a tick.
  Select(kReceive, {1});
  // The queued row's state text changes within the call, and the other row keeps its state.
  window_->QueueSelected(kReceive);
  EXPECT_EQ(Cell(Model(kReceive), 1, 2), QString::fromUtf8("受信予約"));
  EXPECT_EQ(Cell(Model(kReceive), 0, 2), QString::fromUtf8("待機"));

  Select(kReceive, {0});
  window_->RemoveSelected(kReceive);
  // Removing row 0 moves the other entry up to row 0.
  ASSERT_EQ(Model(kReceive).rowCount(), 1);
  EXPECT_EQ(Cell(Model(kReceive), 0, 1), QString::fromUtf8("日本.txt"));
}

// "開始" acts on a new offer without a click: the newest row is selected,
// in an open window and in one made for the offer.
TEST_F(DccWindowTest, TheNewestEntryIsSelected) {
  Offer("a.txt", 1100);
  const uint64_t b = Offer("b.txt", 1101);
  // After two offers, only the newer one is selected.
  EXPECT_EQ(window_->SelectedIds(kReceive), std::vector<uint64_t>{b});
  TDccWindow later(side_.manager, side_.prefs);
  // A window created after the offers also selects the newest entry.
  EXPECT_EQ(later.SelectedIds(kReceive), std::vector<uint64_t>{b});
}

TEST_F(DccWindowTest, DataFlowingShowsAtTheProgressTickAndTheTitleCounts) {
  test::TLoopbackPeer peer(loop_);
  Offer("p.bin", peer.Port(), 1000);
  // Activating a waiting entry starts it, so the client connects to the peer.
  window_->Activated(kReceive, Model(kReceive).index(0, 0));  // a double click starts a waiting entry
  ASSERT_TRUE(peer.WaitForClient());
  peer.Send(std::string(400, 'x'));
  ASSERT_TRUE(loop_.RunUntil([&] { return side_.manager.Receive(0).Position() == 400; }));
  // While a receive runs, the title counts one receive and no sends.
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("DCCファイル送受信 [受1/送0]"));
  // Blocks of data wait for the tick.
  QString before = Cell(Model(kReceive), 0, 3);
  // Position changes reach the view only on ProgressTick, so the cell still shows an older value.
  EXPECT_NE(before, "400 / 1,000");
  window_->Model(kReceive).ProgressTick();
  EXPECT_EQ(Cell(Model(kReceive), 0, 3), "400 / 1,000");
  // 400 of 1000 bytes gives 40%.
  EXPECT_EQ(Cell(Model(kReceive), 0, 4), "40%");

  peer.Send(std::string(600, 'y'));
  ASSERT_TRUE(loop_.RunUntil([&] { return side_.manager.Receive(0).State() == TTransferState::Complete; }));
  // A change of state shows without a tick, and once nothing is running the title drops its
  // counts.
  EXPECT_EQ(Cell(Model(kReceive), 0, 2), QString::fromUtf8("受信完了"));  // at once
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("DCCファイル送受信"));
}

TEST_F(DccWindowTest, OpeningAFinishedFileAsksFirstWhenItRunsPrograms) {
  for (const char* name : {"run.sh", "note.txt"}) {
    // Each file gets its own peer, which is destroyed at the end of its pass once the three bytes
    // are in.
    test::TLoopbackPeer peer(loop_);
    Offer(name, peer.Port(), 3);
    // The new offer is the last row, and its id is what Start takes.
    size_t row = side_.manager.Count(kReceive) - 1;
    side_.manager.Start(kReceive, std::vector<uint64_t>{side_.manager.Receive(row).Id()});
    ASSERT_TRUE(peer.WaitForClient());
    peer.Send("abc");
    ASSERT_TRUE(loop_.RunUntil([&] { return side_.manager.Receive(row).State() == TTransferState::Complete; }));
  }
  Select(kReceive, {0});
  // Only run.sh is selected, so only it is asked about.
  window_->OpenSelected(kReceive);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], QString::fromUtf8("run.sh\n危険なファイルですが本当に開きますか?"));
  EXPECT_TRUE(opened_.empty());  // the answer was Cancel
  answer_ = true;
  // The question comes again on each open; with Yes, the path reaches open_path.
  window_->Activated(kReceive, Model(kReceive).index(0, 0));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(opened_[0].endsWith("/in/run.sh"));
  window_->Activated(kReceive, Model(kReceive).index(1, 0));
  EXPECT_EQ(questions_.size(), 2u);  // no question for a text file
  EXPECT_TRUE(opened_.back().endsWith("/in/note.txt"));
}

TEST_F(DccWindowTest, TheLayoutGoesToWindowIniAndBack) {
  fs::path file = dir_.Path() / "window.ini";
  TWindowLayout layout;
  layout.dcc.rect = TWindowRect::At(10, 20, 700, 500);
  // Index 8 is the ninth and last column of the receive pane.
  layout.dcc.header[8] = 77;
  layout.dcc_send_header[0] = 55;
  ASSERT_TRUE(SaveWindowLayout(file, layout));
  // The layout is read back from the file before it is applied, so the file must hold both header
  // lists and the size.
  window_->ApplyLayout(LoadWindowLayout(file));
  TWindowLayout back;
  window_->StoreLayout(back);
  EXPECT_EQ(back.dcc.header[8], 77);
  EXPECT_EQ(back.dcc_send_header[0], 55);
  EXPECT_EQ(back.dcc.rect.Width(), 700);
  // A short column list from an old file leaves the other columns alone.
  layout.dcc.header = {90};
  window_->ApplyLayout(layout);
  window_->StoreLayout(back);
  // The stored list still has all nine columns: only the first takes the short list's value, and
  // the ninth keeps 77 from the earlier layout.
  EXPECT_EQ(back.dcc.header.size(), 9u);
  EXPECT_EQ(back.dcc.header[0], 90);
  EXPECT_EQ(back.dcc.header[8], 77);
}

}  // namespace
}  // namespace zeph
