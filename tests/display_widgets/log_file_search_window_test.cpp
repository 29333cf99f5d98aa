// The log file search over a generated year of logs, driven as a user
// drives it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <fstream>

#include "display/widgets/log_file_search_window.h"
#include "display/widgets/log_file_viewer.h"
#include "display/widgets/log_view.h"
#include "platform/sjis.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

// A year of two channels' days, 40 lines a day; "ﾗｰﾒﾝ" on line 7 of every
// tenth day of #food and "らーめん" on line 30 of its first day.
class LogFileSearchWindowTest : public testing::Test {
 protected:
  // Every generated day file has exactly this many lines; the viewer check compares the opened
  // file against it.
  static constexpr int kLinesPerDay = 40;

  // Writes 366 consecutive days for two channels, one CRLF-ended file per channel per day inside
  // the channel's folder, named by date with a -Srv.txt suffix.
  void SetUp() override {
    const QDate first(2024, 1, 1);
    for (int day = 0; day < 366; ++day) {
      const QDate date = first.addDays(day);
      for (const char* channel : {"#food", "#chat"}) {
        fs::path file = dir_.Path() / channel / (date.toString(QStringLiteral("yyyyMMdd")).toStdString() + "-Srv.txt");
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        for (int line = 1; line <= kLinesPerDay; ++line) {
          std::string text = "12:00 <nick> " + std::to_string(line);
          if (std::string(channel) == "#food" && day % 10 == 0 && line == 7) text += Sjis(" ﾗｰﾒﾝ食べた");
          if (std::string(channel) == "#food" && day == 0 && line == 30) text += Sjis(" らーめん");
          out << text << "\r\n";
        }
      }
    }
    // The window is built only after the files exist, over the root folder with default find
    // options.
    window_ = std::make_unique<TLogFileSearchWindow>(dir_.Path(), TFindOptions{});
    window_->show();
  }

  void SearchFor(const QString& text) {
    window_->TextBox()->setText(text);
    QTest::mouseClick(window_->SearchButton(), Qt::LeftButton);
    // The search does not finish inside the click; the wait polls for up to 20 seconds until
    // Searching() turns false, so each call returns with the final hits.
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Searching(), 20000);
  }
  // Reads a hit row's display text; the columns are file path, date, line number and line text.
  QString Cell(int row, int column) {
    return window_->Hits().index(row, column).data().toString();
  }

  test::TTempDir dir_;
  std::unique_ptr<TLogFileSearchWindow> window_;
};

TEST_F(LogFileSearchWindowTest, ListsTheHitsOfAYearNewestFirstAndOpensOne) {
  EXPECT_FALSE(window_->SearchButton()->isEnabled()) << "no text, no search";
  SearchFor(QStringLiteral("ラーメン"));
  ASSERT_EQ(window_->Hits().rowCount(), 37);
  EXPECT_EQ(window_->Status()->text(), QStringLiteral("37 件"));
  EXPECT_EQ(window_->Progress()->value(), window_->Progress()->maximum());
  EXPECT_EQ(Cell(0, 0), QStringLiteral("#food/20241226-Srv.txt"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("2024/12/26"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("7"));
  EXPECT_EQ(Cell(0, 3), QStringLiteral("12:00 <nick> 7 ﾗｰﾒﾝ食べた"));
  EXPECT_TRUE(fs::exists(dir_.Path() / ".index" / "#food" / "20241226-Srv.txt.idx")) << "kept beside the logs";

  window_->OpenHit(36);
  auto viewers = window_->findChildren<TLogFileViewer*>();
  ASSERT_EQ(viewers.size(), 1);
  EXPECT_EQ(viewers.front()->windowTitle(), QStringLiteral("#food/20240101-Srv.txt"));
  EXPECT_EQ(viewers.front()->View().Store().Count(), static_cast<size_t>(kLinesPerDay));
  EXPECT_EQ(viewers.front()->View().SelectedText(), Sjis("12:00 <nick> 7 ﾗｰﾒﾝ食べた"));
}

TEST_F(LogFileSearchWindowTest, NarrowsByKanaTargetAndDates) {
  window_->KanaBox()->setChecked(true);
  window_->TargetBox()->setText(QStringLiteral("FOOD"));
  window_->DateBox()->setChecked(true);
  window_->FromDate()->setDate(QDate(2024, 1, 1));
  window_->ToDate()->setDate(QDate(2024, 1, 31));
  SearchFor(QStringLiteral("ラーメン"));
  ASSERT_EQ(window_->Hits().rowCount(), 5) << "days 1, 11, 21 and 31, and the hiragana line";
  EXPECT_EQ(Cell(4, 2), QStringLiteral("30"));
  // With only the target changed to #chat, nothing is found and the status still reports a count
  // of 0.
  window_->TargetBox()->setText(QStringLiteral("#chat"));
  SearchFor(QStringLiteral("ラーメン"));
  EXPECT_EQ(window_->Hits().rowCount(), 0);
  EXPECT_EQ(window_->Status()->text(), QStringLiteral("0 件"));
}

TEST_F(LogFileSearchWindowTest, CancelStopsTheSearch) {
  window_->TextBox()->setText(QStringLiteral("nick"));
  // 'nick' is on every line, so the search runs long; the cancel click lands while it is still
  // running, and Searching() is checked without waiting.
  QTest::mouseClick(window_->SearchButton(), Qt::LeftButton);
  EXPECT_TRUE(window_->Searching());
  EXPECT_FALSE(window_->SearchButton()->isEnabled());
  QTest::mouseClick(window_->CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(window_->Searching());
  EXPECT_TRUE(window_->Status()->text().startsWith(QStringLiteral("中止しました")));
  // Hits found before the cancel stay listed, fewer than one per line of the whole year.
  EXPECT_LT(window_->Hits().rowCount(), 366 * 2 * kLinesPerDay);
  EXPECT_TRUE(window_->SearchButton()->isEnabled());
}

}  // namespace
}  // namespace zeph
