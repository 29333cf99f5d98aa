// The macro and popup editors, driven offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "display/message_format.h"
#include "engine/world.h"
#include "macro/macros.h"
#include "macro/widgets/macro_file_editor.h"
#include "macro/widgets/macro_item_dialog.h"
#include "macro/widgets/macro_item_model.h"
#include "macro/widgets/macro_settings_window.h"
#include "macro/widgets/popup_menu_editor.h"
#include "platform/poll_loop.h"
#include "platform/qt/qt_text.h"
#include "platform/sjis.h"
#include "support/settings_test_files.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

// Builds an item that matches PRIVMSG with the given action and info, every other field left at
// its default.
TMacroItem Named(const std::string& action, const std::string& info) {
  TMacroItem item;
  item.command_pattern = "PRIVMSG";
  item.action = action;
  item.info = info;
  return item;
}

TEST(MacroFileEditorTest, ItemsAreEditedInTenColumnsAndSavedOnOk) {
  test::TTempDir folder;
  TMacroFile file{"f", {Named("send", "one"), Named("print", "two")}};
  ASSERT_TRUE(SaveMacroFile(folder.Path(), file));
  // The chosen file is inserted, not the one of the same name in the macro folder.
  test::TTempDir elsewhere;
  // The same name with a different info in both folders, so finding "three" later proves
  // InsertFile read the path it was given.
  ASSERT_TRUE(SaveMacroFile(folder.Path(), TMacroFile{"other", {Named("raw", "wrong")}}));
  ASSERT_TRUE(SaveMacroFile(elsewhere.Path(), TMacroFile{"other", {Named("raw", "three")}}));
  TMacroFileEditor editor(folder.Path(), file);
  bool saved = false;
  editor.on_saved = [&] { saved = true; };
  TMacroItemModel& model = editor.Model();
  // Columns run from the user in column 0 to the stop flag in column 9, with the action in column
  // 6.
  ASSERT_EQ(model.columnCount(), 10);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("ユーザ"));
  EXPECT_EQ(model.headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("停止"));
  EXPECT_EQ(model.data(model.index(0, 6), Qt::DisplayRole).toString(), "send");

  editor.View().selectRow(0);
  editor.CopyItem();   // one, one, two; the copy is current
  editor.MoveItem(1);  // one, two, one
  editor.View().selectRow(1);
  // Trace: one, two; the copy gives one, one, two; the move gives one, two, one; deleting row 1
  // leaves one, one.
  editor.DeleteItem();  // one, one
  // Inserted before the current row 1, giving one, three, one.
  ASSERT_TRUE(editor.InsertFile(elsewhere.Path() / "other.lmf"));  // before the current row
  // Unchecking column 0 marks the item disabled, written as " off" below.
  model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
  // accept both saves the file and calls on_saved.
  editor.accept();
  EXPECT_TRUE(saved);

  TMacroFile written;
  ASSERT_TRUE(LoadMacroFile(folder.Path(), "f", &written));
  std::vector<std::string> infos;
  for (const TMacroItem& item : written.items) infos.push_back(item.info + (item.disabled ? " off" : ""));
  EXPECT_EQ(infos, (std::vector<std::string>{"one off", "three", "one"}));
}

TEST(MacroItemDialogTest, FieldsOpenOnlyWhereTheyMatter) {
  TMacroItem item = Named("send", "hello");
  item.target = "%f";
  item.self_condition = 3;
  item.stop = true;
  TMacroItemDialog dialog(item);
  EXPECT_TRUE(dialog.ChannelField()->isEnabled());
  EXPECT_TRUE(dialog.TargetField()->isEnabled());
  dialog.CommandField()->setEditText("Nick");
  dialog.ActionField()->setEditText("Raw");
  EXPECT_FALSE(dialog.ChannelField()->isEnabled());
  EXPECT_FALSE(dialog.TargetField()->isEnabled());
  dialog.CommandField()->setEditText("PRIVMSG");
  dialog.ActionField()->setEditText("send");
  // Fields shut off for Nick and Raw keep their values, so switching back yields the item
  // unchanged, target and flags included.
  EXPECT_EQ(dialog.Item(), item);
}

// "参照(&R)..." offers a program, a sound file or a word, by the action.
TEST(PopupMenuEditorTest, BrowseFillsTheInfoByTheAction) {
  // The second argument gives the words offered for a Menu action. For Send, browsing has nothing
  // to offer and the button stays off.
  TPopupItemDialog dialog(TPopupItem{.caption = "a", .action = "Send"}, {"Dcc", "KeywordHistory"});
  EXPECT_FALSE(dialog.BrowseButton()->isEnabled());
  QStringList asked;
  // The hooks replace the real dialogs and record what was asked; the word hook picks the last
  // word, so Window gives Quit and ChannelCondition gives Normal.
  dialog.choose_file = [&](const QString& caption, const QString& filter) {
    asked << caption + " " + filter;
    return QStringLiteral("/usr/bin/tool");
  };
  dialog.choose_word = [&](const QStringList& words) {
    asked << words.join(',');
    return words.last();
  };
  struct Case {
    const char* action;
    QString info;
  } cases[] = {
      {"ExecuteMinimize", "/usr/bin/tool"},
      {"playsound", "/usr/bin/tool"},
      {"Window", "Quit"},
      {"ChannelCondition", "Normal"},
      {"Menu", "KeywordHistory"},
  };
  for (const Case& c : cases) {
    // Actions are matched in any case, as "playsound" shows.
    dialog.ActionField()->setEditText(QString::fromLatin1(c.action));
    ASSERT_TRUE(dialog.BrowseButton()->isEnabled()) << c.action;
    dialog.BrowseButton()->click();
    EXPECT_EQ(dialog.InfoField()->text(), c.info) << c.action;
  }
  // Each action asks once, in case order: a program, a sound, then three word lists.
  EXPECT_EQ(asked, (QStringList{QString::fromUtf8("実行するファイルを選択 実行ファイル (*)"),
                                QString::fromUtf8("サウンドファイルを選択 サウンドファイル (*.wav)"),
                                "Show,Minimize,Maximize,FlashTitle,BlinkTitle,RestoreTitle,Quit",
                                "Keyword,NewTalk,Update,Normal", "Dcc,KeywordHistory"}));
  EXPECT_EQ(dialog.Item().info, "KeywordHistory");
}

TEST(PopupMenuEditorTest, LevelsDefaultsAndSave) {
  test::TTempDir folder;
  std::filesystem::path file = folder.Path() / "config" / "popupmenu.lcf";
  TPopupMenu menu{{TPopupItem{.caption = "a", .action = "Send"}, TPopupItem{.caption = "b", .action = "Raw"}}};
  TPopupMenuEditor editor(file, menu);
  editor.View().selectRow(1);
  for (int i = 0; i < 4; ++i) editor.ChangeLevel(1);
  // Four steps up from 0 stop at kPopupMaxLevel, which the saved file reads back as 2.
  EXPECT_EQ(editor.Model().Item(1).level, kPopupMaxLevel);
  editor.View().selectRow(0);
  // A level cannot go below 0.
  editor.ChangeLevel(-1);
  EXPECT_EQ(editor.Model().Item(0).level, 0);
  editor.AddDefaults();
  EXPECT_EQ(editor.Model().rowCount(), 2 + static_cast<int>(DefaultPopupItems().size()));
  // accept saves into a config folder that does not exist yet, so saving must create it.
  editor.accept();

  TPopupMenu written = LoadPopupMenu(file);
  ASSERT_EQ(written.items.size(), 2 + DefaultPopupItems().size());
  EXPECT_EQ(written.items[1].level, 2);
  // Ids are given again on load, by position.
  EXPECT_EQ(written.items[2].command_id, kPopupCommandBase + 2);
  // The editor's menu already carries the same ids as the file read back.
  EXPECT_EQ(editor.Menu(), written);
}

TEST(EditorLayoutTest, EditorsOpenWithTheKeptSizesAndColumns) {
  test::TTempDir folder;
  TEditorLayout layout = DefaultPopupEditorLayout();
  layout.columns[1] = 222;
  TPopupMenuEditor popup(folder.Path() / "popupmenu.lcf", TPopupMenu{}, layout);
  // A layout passed in is kept as given, while the macro editor, given none, uses its default.
  EXPECT_EQ(popup.Layout(), layout);
  TMacroFileEditor macro(folder.Path(), TMacroFile{"f", {}});
  EXPECT_EQ(macro.Layout(), DefaultMacroEditorLayout());
}

TEST(MacroSettingsWindowTest, CheckBoxesBindFilesToServers) {
  test::TTempDir home;
  TPollLoop loop;
  TPreferences prefs;
  prefs.LogRootDir.clear();
  TMessageFormat formats;
  TWorld world(loop, prefs, formats);
  TWorldConfig tree;
  tree.units.resize(2);
  tree.units[0].name = "one";
  tree.units[1].name = "two";
  world.LoadUnits(tree);
  // The folders are new and empty, so the window lists just the two files created here.
  TMacros macros(world, TMacroFolders{home.Path() / "macro", home.Path() / "file", home.Path() / "sound"});
  ASSERT_TRUE(macros.CreateFile("greet"));
  ASSERT_TRUE(macros.CreateFile(Sjis("挨拶")));

  TMacroSettingsWindow window(macros);
  TMacroBindingModel& model = window.Model();
  ASSERT_EQ(model.rowCount(), 2);
  ASSERT_EQ(model.columnCount(), 3);
  // Column 0 holds the file names and each later column a unit, in load order.
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "two");
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "greet");
  // The file was created under its Shift_JIS name, yet the model shows it as Unicode text.
  EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QString::fromUtf8("挨拶"));
  model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole);
  // Checking a cell adds the file to that unit's macro_files at once, without any save.
  EXPECT_EQ(world.FindUnit("two")->Config().macro_files, (std::vector<std::string>{"greet"}));
  EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model.data(model.index(0, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  model.setData(model.index(0, 2), Qt::Unchecked, Qt::CheckStateRole);
  // Unchecking removes it again, leaving the list empty.
  EXPECT_TRUE(world.FindUnit("two")->Config().macro_files.empty());
}

}  // namespace
}  // namespace zeph
