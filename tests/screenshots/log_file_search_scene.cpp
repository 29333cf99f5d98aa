// The log file search ("ログファイルを検索") after a search over a few
// weeks of logs, with kana not told apart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <fstream>

#include "display/widgets/log_file_search_window.h"
#include "platform/sjis.h"
#include "screenshots/scene.h"
#include "support/temp_dir.h"

namespace zeph::test {
namespace {

namespace fs = std::filesystem;

const char* const kTalk[] = {
    "<taro> おはようございます", "<hanako> 今日のお昼どうする？", "<jiro> 駅前のﾗｰﾒﾝ屋が新しくなったらしい",
    "<taro> らーめんいいね", "<hanako> 了解です", "<jiro> ラーメン大盛りで！", "<taro> また明日〜",
};

void WriteLogs(const fs::path& root) {
  for (int day = 1; day <= 20; ++day) {
    for (const char* channel : {"#雑談", "#ごはん"}) {
      char name[32];
      std::snprintf(name, sizeof name, "202612%02d-Server.txt", day);
      fs::path file = root / fs::u8path(channel) / name;
      fs::create_directories(file.parent_path());
      std::ofstream out(file, std::ios::binary);
      out << Sjis("--------2026/12/") << (day < 10 ? "0" : "") << day << Sjis(" 09:00:00 ログを開始") << "\r\n";
      for (int line = 0; line < 40; ++line) {
        // Lunch comes up in #ごはん every third day.
        const bool lunch = std::string(channel) == "#ごはん" && day % 3 == 0;
        const char* text = lunch ? kTalk[line % 7] : kTalk[(line % 2) * 4];
        out << (10 + line / 6) << ":" << (10 + line) << " " << Sjis(text) << "\r\n";
      }
    }
  }
}

TEST(LogFileSearchScene, AfterASearch) {
  TTempDir logs;
  WriteLogs(logs.Path());
  TLogFileSearchWindow window(logs.Path(), TFindOptions{.kana = true});
  window.resize(760, 460);
  window.show();
  window.TextBox()->setText(QStringLiteral("ラーメン"));
  window.TargetBox()->setText(QStringLiteral("#ごはん"));
  // Dates of the logs, not of the day the picture is made.
  window.FromDate()->setDate(QDate(2026, 12, 1));
  window.ToDate()->setDate(QDate(2026, 12, 20));
  QTest::mouseClick(window.SearchButton(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!window.Searching(), 20000);
  ASSERT_GT(window.Hits().rowCount(), 0);
  window.List()->setCurrentIndex(window.Hits().index(2, 0));
  EXPECT_TRUE(SaveScene(window, "log-file-search"));
}

}  // namespace
}  // namespace zeph::test
