// A history window leads from a double-clicked line to where it was printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "display/line_builder.h"
#include "display/line_history.h"
#include "display/url_detector.h"
#include "display/widgets/history_window.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

// The line's link key is built from 7, 8 and 42; a double-click at (8, 6), inside the only line,
// must hand that key to open_line with its unit and channel unchanged.
TEST(HistoryWindowTest, DoubleClickOnALineOpensItsOrigin) {
  TLineBuilder builder(TUrlDetector::Shared(), nullptr);
  TLineHistory history(builder);
  TLogLineSource source;
  source.body = "see http://example.com/";
  source.link_key = TLinkKey::ForLine(7, 8, 42);
  history.Add(source);

  THistoryWindow window(history, QStringLiteral("URL履歴"));
  window.resize(400, 200);
  window.show();
  // The window is shown and waited for so the viewport has its size and the line is laid out
  // before the click arrives.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  std::optional<TLinkKey> opened;
  // The window calls open_line on a double-click; here it only records the key.
  window.open_line = [&](const TLinkKey& key) { opened = key; };
  QTest::mouseDClick(window.View().viewport(), Qt::LeftButton, {}, QPoint(8, 6));
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->unit, 7u);
  EXPECT_EQ(opened->channel, 8u);
  EXPECT_GE(window.minimumWidth(), 300);
}

// "検索(&F)..." opens the find dialog with the kept case, wrap and kana
// choices and gives back what the user left them at.
TEST(HistoryWindowTest, TheFindDialogKeepsCaseWrapAndKana) {
  TLineBuilder builder(TUrlDetector::Shared(), nullptr);
  TLineHistory history(builder);
  // The bodies give two cases of alpha, a full-width katakana line and a half-width one, each
  // converted with Sjis before it is stored.
  for (const char* body : {"Alpha one", "beta", "alpha two", "テスト中", "ﾗｰﾒﾝ食べた"}) {
    TLogLineSource source;
    source.body = Sjis(body);
    history.Add(source);
  }
  THistoryWindow window(history, QStringLiteral("キーワード履歴"));
  window.resize(400, 200);
  window.show();
  // The load callback supplies the kept options, match case on and wrap off, which the dialog must
  // show; the store callback records what it hands back on closing.
  window.load_find_options = [] { return TFindOptions{true, false}; };
  std::optional<TFindOptions> stored;
  window.store_find_options = [&](const TFindOptions& options) { stored = options; };
  // The find dialog is modal, so click() below does not return until it closes; this zero-delay
  // timer runs inside the dialog's event loop, drives it from there and ends with reject().
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TLogFindDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("検索"));
    EXPECT_TRUE(dialog->CaseBox()->isChecked());
    EXPECT_FALSE(dialog->WrapBox()->isChecked());
    dialog->TextBox()->setText(QStringLiteral("alpha"));
    EXPECT_TRUE(dialog->FindNext());  // only the lower-case one
    EXPECT_EQ(window.View().SelectedText(), "alpha");
    EXPECT_FALSE(dialog->FindNext());  // no wrapping
    EXPECT_EQ(dialog->Note()->text(), QStringLiteral("見つかりませんでした"));
    dialog->CaseBox()->setChecked(false);
    dialog->WrapBox()->setChecked(true);
    // With case ignored and wrap on, the search can pass the end and succeed.
    EXPECT_TRUE(dialog->FindNext());
    // Widths always fold; hiragana finds katakana once kana do not matter.
    dialog->TextBox()->setText(QStringLiteral("ラーメン"));
    EXPECT_TRUE(dialog->FindNext());
    EXPECT_EQ(window.View().SelectedText(), Sjis("ﾗｰﾒﾝ"));
    dialog->TextBox()->setText(QStringLiteral("てすと"));
    EXPECT_FALSE(dialog->KanaBox()->isChecked());
    // Hiragana against katakana fails while kana count as distinct, and succeeds once KanaBox is
    // checked.
    EXPECT_FALSE(dialog->FindNext());
    dialog->KanaBox()->setChecked(true);
    EXPECT_TRUE(dialog->FindNext());
    EXPECT_EQ(window.View().SelectedText(), Sjis("テスト"));
    dialog->reject();
  });
  // The button is found by its object name; stored is checked after click() returns, so it holds
  // the choices left when the dialog was rejected.
  window.findChild<QPushButton*>(QStringLiteral("find"))->click();
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->match_case);
  EXPECT_TRUE(stored->wrap);
  EXPECT_TRUE(stored->kana);
}

}  // namespace
}  // namespace zeph
