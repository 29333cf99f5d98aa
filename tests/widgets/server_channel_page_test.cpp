// The server property sheet's channel page: seven columns sized from
// window.ini, rows that become channel entries, added and removed rows.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "app/widgets/server_channel_page.h"
#include "platform/qt/qt_text.h"

namespace zeph {
namespace {

// Compares the full button text, so callers pass the "&A"-style mnemonic as well.
QPushButton* ButtonNamed(QWidget& parent, const char* text) {
  for (QPushButton* button : parent.findChildren<QPushButton*>())
    if (button->text() == Q(text)) return button;
  return nullptr;
}

// The first channel has a non-ASCII name, a key and auto-join on; the second has auto-join off;
// the mask must come back untouched.
TServerConfig TwoChannels() {
  TServerConfig config;
  config.channels = {NewChannelConfig("#一", true), NewChannelConfig("#two", false)};
  config.channels[0].password = "key";
  config.auto_op_masks = {"*!*@friend.example"};
  return config;
}

TEST(ServerChannelPageTest, ColumnsTakeAndKeepTheStoredWidths) {
  std::vector<int> widths{140, 50, 50, 50, 30, 30, 30};
  TServerChannelPage page(TwoChannels(), widths);
  QHeaderView& header = *page.findChild<QTableWidget*>()->horizontalHeader();
  ASSERT_EQ(header.count(), 7);
  // The header will not shrink a section below its size hint, so the stored 140 only wins when it
  // is the larger.
  EXPECT_EQ(header.sectionSize(0), std::max(140, header.sectionSizeHint(0)));
  header.resizeSection(0, 222);
  // Resizing a column writes the new width back into the caller's vector.
  EXPECT_EQ(widths[0], 222);
}

TEST(ServerChannelPageTest, RowsAreTheEntriesAsEdited) {
  std::vector<int> widths{140, 50, 50, 50, 30, 30, 30};
  TServerChannelPage page(TwoChannels(), widths);
  auto* table = page.findChild<QTableWidget*>();
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEditable);  // an entry keeps its name
  // Column 3 drives auto_join and column 5 drives console, as #two reads back below.
  table->item(1, 3)->setCheckState(Qt::Checked);
  table->item(1, 5)->setCheckState(Qt::Unchecked);

  ButtonNamed(page, "追加(&A)")->click();
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_TRUE(table->item(2, 0)->flags() & Qt::ItemIsEditable);
  // Channels() trims the spaces, giving "#new".
  table->item(2, 0)->setText(" #new ");

  table->selectRow(0);
  // Removing the selected first row leaves #two followed by the added row.
  ButtonNamed(page, "削除(&D)")->click();

  std::vector<TChannelConfig> rows = page.Channels();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "#two");
  EXPECT_TRUE(rows[0].auto_join);
  EXPECT_FALSE(rows[0].console);
  EXPECT_EQ(rows[1].name, "#new");
  // A newly added row defaults to mode "+sn" with auto-join on.
  EXPECT_EQ(rows[1].mode, "+sn");
  EXPECT_TRUE(rows[1].auto_join);
  EXPECT_EQ(page.AutoOpMasks(), std::vector<std::string>{"*!*@friend.example"});
}

// A row added and left without a name is no entry.
TEST(ServerChannelPageTest, ARowWithoutANameIsLeftOut) {
  // An empty width list is accepted.
  std::vector<int> widths;
  TServerChannelPage page(TServerConfig(), widths);
  ButtonNamed(page, "追加(&A)")->click();
  EXPECT_TRUE(page.Channels().empty());
}

}  // namespace
}  // namespace zeph
