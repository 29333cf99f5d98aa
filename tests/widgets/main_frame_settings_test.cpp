// The settings dialog: changes on its pages reach preference.ini and
// view.ini on OK and nowhere on Cancel; the log-file and sound pages use
// their choosers and the sound output; every open log view takes a new
// look.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/widgets/settings_dialogs.h"
#include "display/widgets/log_view.h"
#include "display/widgets/theme_page.h"
#include "platform/qt/qt_text.h"
#include "settings/preference_file.h"
#include "widgets/main_frame_fixture.h"

namespace zeph {
namespace {

// Reads the whole file in binary mode, so line endings come back exactly as stored and the
// byte-for-byte comparisons below also catch changes in line endings.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Drives the settings dialog through the frame's "setup" menu item, the way the user opens it,
// with the real choosers and sound output.
class MainFrameSettingsTest : public MainFrameTest {
 protected:
  // Opens "設定" and closes it with OK or Cancel; returns the page titles.
  QStringList RunSettings(bool ok) {
    QStringList titles;
    // The timer is queued before the item is triggered: the dialog then runs its own modal loop,
    // the timer fires inside that loop while the dialog is the active modal widget, and the dialog
    // closes from there. A failed ASSERT only leaves this lambda.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      // The "*" wildcard with MatchRecursive matches every item, child pages too, so the list
      // holds each page title in the tree.
      for (QTreeWidgetItem* item : dialog->findChild<QTreeWidget*>()->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
        titles.push_back(item->text(0));
      ok ? static_cast<QDialog*>(dialog)->accept() : static_cast<QDialog*>(dialog)->reject();
    });
    // The trigger returns only after the dialog has closed, so titles is already filled when it is
    // returned.
    Item("setup")->trigger();
    return titles;
  }
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Looks up a widget of type W by its object name. It returns null when no child has that name and
// type, which the tests check before using the widget.
template <typename W>
W* Find(QDialog& dialog, const char* name) {
  return dialog.findChild<W*>(QString::fromLatin1(name));
}

class SettingsDialogTest : public MainFrameTest {
 protected:
  // Holds each file that play_sound received, in order, instead of playing it.
  std::vector<std::string> played_;
  // Both paths hold non-ASCII characters, so the checks below also cover their conversion through
  // FromQString into preference.ini.
  const QString folder_ = U("/tmp/ログ");
  const QString sound_ = U("/tmp/音/キック.wav");

  // Opens "設定" with choosers that answer for the user, lets `edit` work
  // on it and presses OK or Cancel.
  bool Run(bool ok, const std::function<void(QDialog&)>& edit) {
    TSettingsServices services;
    // Each chooser answers at once with a fixed path, and playing a sound only records the file.
    services.play_sound = [this](const std::string& file) { played_.push_back(file); };
    services.choose_sound_file = [this](QWidget*, const QString&) { return sound_; };
    services.choose_folder = [this](QWidget*, const QString&) { return folder_; };
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      edit(*dialog);
      ok ? dialog->accept() : dialog->reject();
    });
    // The tests expect true after OK and false after Cancel.
    return RunSettingsDialog(frame_.get(), *app_, services);
  }

  // One change on each of a few pages: connection, window, detail, log
  // files, sounds and the message formats.
  void EditPages(QDialog& dialog) {
    Find<QSpinBox>(dialog, "ReconnectTime")->setValue(45);
    Find<QCheckBox>(dialog, "SnapWindow")->setChecked(true);
    Find<QLineEdit>(dialog, "CommandPrefix")->setText(QStringLiteral("!"));

    // On the log-file page, ChooseLogRootDir asks choose_folder, which answers folder_, and the
    // answer lands in LogRootDir.
    Find<QCheckBox>(dialog, "EnableChannelLog")->setChecked(true);
    Find<QLineEdit>(dialog, "ChannelLogFile")->setText(U("%c/%y%m%d-チャンネル.txt"));
    Find<QPushButton>(dialog, "ChooseLogRootDir")->click();
    EXPECT_EQ(Find<QLineEdit>(dialog, "LogRootDir")->text(), folder_);
    auto* interval = Find<QSpinBox>(dialog, "FlushLogTime");
    // The flush interval stays disabled until ForceFlushLog is ticked, and the next two checks
    // follow that.
    EXPECT_FALSE(interval->isEnabled());
    Find<QCheckBox>(dialog, "ForceFlushLog")->setChecked(true);
    EXPECT_TRUE(interval->isEnabled());
    interval->setValue(60);

    auto* sounds = Find<QTreeWidget>(dialog, "SoundList");
    auto* play = Find<QPushButton>(dialog, "PlaySound");
    // The sound list has 15 rows. Row 2 is the kick sound, and the saved EnableKickSound and
    // KickSoundFile below come from this row.
    ASSERT_EQ(sounds->topLevelItemCount(), 15);
    QTreeWidgetItem* kick = sounds->topLevelItem(2);
    EXPECT_EQ(kick->text(0), U("キック"));
    sounds->setCurrentItem(kick);
    EXPECT_FALSE(play->isEnabled());  // no file yet
    // ChangeSound goes through choose_sound_file, so column 1 of the row then shows sound_ and
    // PlaySound can work.
    Find<QPushButton>(dialog, "ChangeSound")->click();
    EXPECT_EQ(kick->text(1), sound_);
    kick->setCheckState(0, Qt::Checked);
    // With a file set, the click passes sound_ to play_sound once. The OK test expects exactly
    // that one entry in played_.
    play->click();
    Find<QCheckBox>(dialog, "MuteOnAway")->setChecked(false);

    Find<QComboBox>(dialog, "PreNick")->setEditText(QStringLiteral("[%n] "));
    auto* formats = Find<QTreeWidget>(dialog, "FormatList");
    // Matches only column 0 and only the exact text, so exactly one row must be the Join kind.
    auto joins = formats->findItems(QStringLiteral("Join"), Qt::MatchExactly);
    ASSERT_EQ(joins.size(), 1);
    QTreeWidgetItem* join = joins[0];
    EXPECT_EQ(join->text(2), U("○"));
    // A right click on the console flag turns it off.
    formats->scrollToItem(join);
    // The point is 5 pixels into column 2, at the row's vertical centre. scrollToItem comes first
    // so the row is on screen and visualItemRect gives a real position.
    QPoint console_cell(formats->columnViewportPosition(2) + 5, formats->visualItemRect(join).center().y());
    QTest::mouseClick(formats->viewport(), Qt::RightButton, {}, console_cell);
    EXPECT_EQ(join->text(2), QString());
    // The edit dialog changes the format.
    formats->setCurrentItem(join);
    // The format editor is a modal dialog of its own, opened inside the click below. This timer
    // runs in that dialog's loop, fills in the new format and accepts it.
    QTimer::singleShot(0, [] {
      auto* edit = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->windowTitle(), U("メッセージ設定"));
      edit->findChild<QLineEdit*>(QStringLiteral("Format"))->setText(U("*%n さんが %c に入りました"));
      edit->accept();
    });
    Find<QPushButton>(dialog, "EditFormat")->click();
    // Column 3 holds the format text and already shows the edit before the settings dialog itself
    // is accepted.
    EXPECT_EQ(join->text(3), U("*%n さんが %c に入りました"));
  }
};

TEST_F(SettingsDialogTest, OkWritesTheChangedPagesToPreferenceIniAndViewIni) {
  Open();
  EXPECT_TRUE(Run(true, [&](QDialog& dialog) { EditPages(dialog); }));
  // Only one sound was played, the one that ChangeSound set.
  EXPECT_EQ(played_, std::vector<std::string>{FromQString(sound_)});

  // Reads preference.ini back from disk instead of the in-memory copy, so each check proves the
  // change was written.
  TPreferences saved;
  ASSERT_TRUE(LoadPreferences(app_->PreferenceFile(), &saved));
  EXPECT_EQ(saved.ReconnectTime, 45);
  EXPECT_TRUE(saved.SnapWindow);
  EXPECT_EQ(saved.CommandPrefix, "!");
  EXPECT_TRUE(saved.EnableChannelLog);
  EXPECT_EQ(saved.ChannelLogFile, FromQString(U("%c/%y%m%d-チャンネル.txt")));
  EXPECT_EQ(saved.LogRootDir, FromQString(folder_));
  EXPECT_TRUE(saved.ForceFlushLog);
  EXPECT_EQ(saved.FlushLogTime, 60);
  EXPECT_TRUE(saved.EnableKickSound);
  EXPECT_EQ(saved.KickSoundFile, FromQString(sound_));
  // The log-in sound was not touched on the page and stays off.
  EXPECT_FALSE(saved.EnableLogInSound);
  EXPECT_FALSE(saved.MuteOnAway);
  EXPECT_EQ(app_->Preferences().KickSoundFile, saved.KickSoundFile);  // and the program uses them

  // The format changes go to the app's formats. The console flag is off from the right click,
  // while the channel flag stays on.
  const TKindFormat* join = app_->Formats().FindKind(TMessageKind::Join);
  ASSERT_NE(join, nullptr);
  EXPECT_FALSE(join->console_enabled);
  EXPECT_TRUE(join->channel_enabled);
  EXPECT_EQ(join->format, FromQString(U("*%n さんが %c に入りました")));
  EXPECT_EQ(app_->Formats().pre_nick, "[%n] ");
  // view.ini holds the new format's bytes, so the format page's change was written there too.
  EXPECT_NE(Contents(app_->ViewFile()).find(join->format), std::string::npos);
}

TEST_F(SettingsDialogTest, CancelLeavesPreferenceIniByteForByte) {
  Open();
  // Saving first gives a preference.ini on disk to compare against.
  ASSERT_TRUE(app_->SavePreferences());
  std::string before = Contents(app_->PreferenceFile());
  std::string view_before = Contents(app_->ViewFile());
  TPreferences prefs_before = app_->Preferences();
  // The same edits as the OK test, including the chooser and play clicks, then Cancel.
  EXPECT_FALSE(Run(false, [&](QDialog& dialog) { EditPages(dialog); }));
  EXPECT_EQ(Contents(app_->PreferenceFile()), before);
  EXPECT_EQ(Contents(app_->ViewFile()), view_before);
  // The program's own copy of the preferences is left alone as well, not only the file.
  EXPECT_EQ(app_->Preferences().ReconnectTime, prefs_before.ReconnectTime);
  EXPECT_EQ(app_->Preferences().KickSoundFile, prefs_before.KickSoundFile);
}

// The formats travel with a theme: a save takes what the format pages
// show, and a load of a theme's formats shows them there.
TEST_F(SettingsDialogTest, ThemesCarryTheFormatPages) {
  Open();
  EXPECT_TRUE(Run(true, [&](QDialog& dialog) {
    auto* pre_nick = Find<QComboBox>(dialog, "PreNick");
    auto* kinds = Find<QTreeWidget>(dialog, "FormatList");
    auto* theme = dialog.findChild<TThemePage*>();
    ASSERT_NE(theme, nullptr);
    pre_nick->setEditText(QStringLiteral("[%n] "));
    // Saves the theme "mine" while the nick prefix is "[%n] " and the Join format is unchanged.
    theme->NameBox()->setText(QStringLiteral("mine"));
    theme->SaveButton()->click();

    // The prefix and the Join format are changed after the save, so the load below has to restore
    // both from the theme.
    pre_nick->setEditText(QStringLiteral("{%n} "));
    QTreeWidgetItem* join = kinds->findItems(QStringLiteral("Join"), Qt::MatchExactly).value(0);
    ASSERT_NE(join, nullptr);
    const QString join_format = join->text(3);
    join->setText(3, QStringLiteral("stale"));
    auto mine = std::ranges::find_if(theme->Entries(), [](const TThemeEntry& e) { return e.text == "mine"; });
    ASSERT_NE(mine, theme->Entries().end());
    // The row is the entry's position in Entries(), so the list row and the entry line up.
    theme->List()->setCurrentRow(static_cast<int>(mine - theme->Entries().begin()));
    theme->LoadSelected(false, true);
    EXPECT_EQ(pre_nick->currentText(), QStringLiteral("[%n] "));
    EXPECT_EQ(join->text(3), join_format);
  }));
  // After OK, the app keeps the prefix that came from the theme, not the "{%n} " typed after the
  // save.
  EXPECT_EQ(app_->Formats().pre_nick, "[%n] ");
}

TEST_F(SettingsDialogTest, TheSoundAndFormatListsKeepTheirColumnWidthsInTheWindowLayout) {
  Open();
  // Cancel is used on purpose: the column widths still reach the window layout when the dialog
  // closes without OK.
  Run(false, [&](QDialog& dialog) {
    auto* sounds = dialog.findChild<QTreeWidget*>(QStringLiteral("SoundList"));
    // Column 0 of the sound list opens at 160 wide.
    EXPECT_EQ(sounds->columnWidth(0), 160);
    sounds->setColumnWidth(0, 200);
    dialog.findChild<QTreeWidget*>(QStringLiteral("FormatList"))->setColumnWidth(3, 250);
  });
  EXPECT_EQ(app_->WindowLayout().preference_sound_header[0], 200);
  EXPECT_EQ(app_->WindowLayout().preference_format_header[3], 250);
}

// The words a generic page shows for a key: the check box's own text or
// the label of its form row.
QString WordsOf(QWidget* editor) {
  if (auto* box = qobject_cast<QCheckBox*>(editor)) return box->text();
  auto* form = qobject_cast<QFormLayout*>(editor->parentWidget()->layout());
  auto* label = form ? qobject_cast<QLabel*>(form->labelForField(editor)) : nullptr;
  return label ? label->text() : QString();
}

// Counts any character at or above U+3000, which covers kana and kanji. It does not check that the
// whole label is Japanese.
bool HasJapanese(const QString& text) {
  return std::ranges::any_of(text, [](QChar c) { return c.unicode() >= 0x3000; });
}

TEST_F(SettingsDialogTest, EveryKeyOnTheGenericPagesIsLabelledInJapanese) {
  Open();
  Run(false, [&](QDialog& dialog) {
    for (const TPreferenceSection& section : PreferenceSections()) {
      std::string_view name = section.name;
      // These sections are skipped. Every field of every other section must have a widget named
      // exactly after its key.
      if (name == "Log" || name == "Sound" || name == "Ison") continue;  // hand-made pages, or not shown
      for (const auto& field : section.fields) {
        auto* editor = Find<QWidget>(dialog, field.key);
        ASSERT_NE(editor, nullptr) << field.key;
        EXPECT_TRUE(HasJapanese(WordsOf(editor))) << field.key << ": " << WordsOf(editor).toStdString();
      }
    }
  });
}

// Without X11 (here the offscreen platform) no key can be grabbed: the page
// says so beside the option instead of pretending.
TEST_F(SettingsDialogTest, TheHotKeyOptionSaysWhenTheDesktopCannotHaveIt) {
  Open();
  Run(false, [&](QDialog& dialog) {
    // The label is looked up by object name, and its text must include the phrase saying the
    // option can't be used.
    auto* note = Find<QLabel>(dialog, "HotKeyUnavailable");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QString::fromUtf8("使えません")));
  });
}

// Enumerations are lists of named values that store the same numbers; a
// value the file holds outside a box's range or list survives OK untouched.
TEST_F(SettingsDialogTest, ChoiceListsStoreTheirNumbersAndOutOfRangeValuesSurviveOk) {
  // The hook sets values outside what the pages offer before the app loads them: a port above
  // 65535, a negative count and a policy number with no entry.
  Open([](TPreferences& prefs) {
    prefs.DCCReceivePortStart = 70000;
    prefs.ReconnectCount = -3;
    prefs.NickPolicy = 9;
  });
  EXPECT_TRUE(Run(true, [&](QDialog& dialog) {
    auto* method = Find<QComboBox>(dialog, "IPResolveMethod");
    QStringList methods;
    for (int i = 0; i < method->count(); ++i) methods << method->itemText(i);
    EXPECT_EQ(methods, (QStringList{U("LANカードを認識"), U("JOIN 時にアドレスを取得"), U("CTCP でアドレスを取得"),
                                    U("IPアドレスかホスト名を指定")}));
    auto* address = Find<QLineEdit>(dialog, "IPAddress");
    EXPECT_FALSE(address->isEnabled());
    // Only the fourth method, a given address or host name, enables the address box.
    method->setCurrentIndex(3);
    EXPECT_TRUE(address->isEnabled());
    address->setText(QStringLiteral("dcc.example.jp"));

    auto* kana = Find<QComboBox>(dialog, "KanaEncodingMethod");
    EXPECT_EQ(kana->itemText(0), U("全角カナに変換する"));
    // findData picks the entry by the number it stores, not by its position, so the saved value
    // must be 2.
    kana->setCurrentIndex(kana->findData(2));
    auto* receive = Find<QComboBox>(dialog, "DCCReceiveAction");
    receive->setCurrentIndex(receive->findData(0));
    // The spin box still shows the out-of-range port, and OK must not clamp it.
    EXPECT_EQ(Find<QSpinBox>(dialog, "DCCReceivePortStart")->value(), 70000);
  }));

  TPreferences saved;
  ASSERT_TRUE(LoadPreferences(app_->PreferenceFile(), &saved));
  EXPECT_EQ(saved.IPResolveMethod, 3);
  EXPECT_EQ(saved.IPAddress, "dcc.example.jp");
  EXPECT_EQ(saved.KanaEncodingMethod, 2);
  EXPECT_EQ(saved.DCCReceiveAction, 0);
  EXPECT_EQ(saved.DCCReceivePortStart, 70000);
  EXPECT_EQ(saved.ReconnectCount, -3);
  EXPECT_EQ(saved.NickPolicy, 9);
}

TEST_F(MainFrameSettingsTest, CancelLeavesViewIniAndOkWritesItAndRestylesTheLogs) {
  Open();
  std::filesystem::path view_ini = app_->ViewFile();
  // Writes a minimal view.ini with CRLF line endings as the baseline. Cancel must leave these
  // bytes alone and OK must rewrite them.
  std::ofstream(view_ini, std::ios::binary) << "[Format]\r\nEnableTime=1\r\n";
  std::string before = Contents(view_ini);
  auto* log = qobject_cast<TLogView*>(frame_->CurrentLogView());
  ASSERT_NE(log, nullptr);
  // The log's look object is kept by address. OK swaps in a new one, so a change of pointer shows
  // the view was restyled.
  const TScreenLook* look = &log->Look();

  QStringList titles = RunSettings(false);
  for (const char* page : {"表示", "ログ", "サーバツリー", "メンバリスト", "入力テキスト", "接頭辞とタイトル", "メッセージの書式"})
    EXPECT_TRUE(titles.contains(QString::fromUtf8(page))) << page;
  EXPECT_EQ(Contents(view_ini), before);
  EXPECT_EQ(&log->Look(), look);

  // OK writes view.ini, still with a [Format] section, and hands the open log a new look.
  RunSettings(true);
  std::string after = Contents(view_ini);
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("[Format]"), std::string::npos);
  EXPECT_NE(&log->Look(), look);  // the applied look reached the open view
}

}  // namespace
}  // namespace zeph
