/*
 * Tests loading and saving the preference file held in TPreferences. A file in the Windows
 * client's layout must load and save back to identical bytes. An empty or missing file gives
 * DefaultPreferences, whose log and DCC folders come from HOME or the XDG user folders and are
 * left empty when Shift_JIS cannot hold them. The fixture points HOME and XDG_CONFIG_HOME at a
 * temporary folder so those defaults are predictable. The remaining tests cover partial lists,
 * numeric switches, the optional [Ison] section, the Installed mark, line breaks inside values and
 * long lists.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "settings/ini_file.h"
#include "settings/ini_writer.h"
#include "settings/preference_file.h"
#include "display/log_file.h"
#include "display/log_file_path.h"
#include "platform/file_names.h"
#include "platform/sjis.h"
#include "platform/user_folders.h"
#include "support/settings_test_files.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

using test::ReadBytes;
using test::WindowsText;
using test::WriteBytes;

// preference.ini as the Windows client writes it, with values changed
// from the defaults in every section, lists, named groups and folders.
const char* const kWindowsPreferences =
    "[Application]\n\nInstalled=true\n"
    "\n[Connection]\n\n"
    "Reconnect=true\nReconnectCount=0\nReconnectTime=30\nRetryOnHalt=true\nRetryOnHaltTime=300\n"
    "ForceAutoJoin=false\nRestoreNickAndAwayOnReconnect=true\nIPResolveMethod=3\nIPAddress=192.0.2.7\n"
    "\n[Event]\n\n"
    "FocusOnJoin=true\nSelectFirstChannelOnInit=true\nRegisterOnTalk=true\nFocusOnTalk=false\n"
    "IgnoreNoticeOnTalk=true\nRejoinOnKick=true\nInviteAction=2\nActivateInviteDialog=true\n"
    "LimitInviteDialog=true\nInviteDialogMax=3\nFlashTitleOnUpdate=false\nExpandTreeOnLogOn=true\n"
    "\n[Interface]\n\n"
    "EnableIMEOnInit=true\nPromptOnQuit=false\nHideSelectionOnInactive=true\nEnableNickContextMenu=true\n"
    "MinimizeOnSendEmptyLine=false\nJoinOnDoubleClick=true\nPartOnDoubleClick=false\n"
    "ConnectOnDoubleClick=true\nDisconnectOnDoubleClick=false\nLogInstantCopy=false\nPromptOnKick=true\n"
    "KickMessage=荒らし行為\n"
    "\n[Action]\n\n"
    "SendMultiLineByNotice=false\nReferenceMark=＞\nNickPolicy=1\nRejoinToRecoverOp=true\n"
    "EnableAutoOpDelay=true\nAutoOpDelayMin=3\nAutoOpDelayMax=20\nEnableAutoOpOnBeingOperator=true\n"
    "URLOpenMethod=2\nURLOpenApplication=C:\\Program Files\\Browser\\browser.exe\nUnawayOnSendTalk=true\n"
    "IgnoreURLInConsoleReply=true\nViewBottomOnSelect=false\nPrintAllLogToConsole=false\n"
    "RecordUrlInMyMessage=true\nAutoClipUrl=false\n"
    "\n[Window]\n\n"
    "HideAllWindowOnMinimize=true\nRestoreOnHotKey=true\nRestoreHotKeyVCode=90\nRestoreHotKeyModifiers=3\n"
    "SnapWindow=false\nForceSingleApplicationInstance=true\nServerAllLog=true\nServerKeyword=true\n"
    "ServerUpdate=false\nTalkAllLog=true\nTalkKeyword=true\nTalkUpdate=true\nDCCChatAllLog=true\n"
    "DCCChatKeyword=false\nDCCChatUpdate=true\nEnableTrayIcon=true\nShowTrayIconOnMinimized=false\n"
    "HideWindowOnMinimize=false\nEnableBaloon=true\nRestoreTrayIconOnSingleClick=false\n"
    "BalloonFollowsAllLog=true\nShowBalloonOnInactive=true\n"
    "\n[Layout]\n\n"
    "InvertLogAndList=false\nInvertMemberAndTree=false\nSortTree=true\nMemberSortMethod=1\nLineLeading=2\n"
    "Indent=6\nBottomMargin=10\nChannelLogMaxLines=5000\nConsoleLogMaxLines=300\n"
    "\n[Keyword]\n\n"
    "BlinkTitleOnKeyword=true\nWholeLine=true\nCase=false\nIgnoreURL=true\nIgnoreNotice=true\n"
    "EnableGroup1=true\nEnableGroup2=true\nEnableGroup3=false\nEnableGroup4=true\nEnableGroup5=true\n"
    "EnableNormal=true\n"
    "Like.Count=2\nLike.00.Pattern=たろう\nLike.01.Pattern=taro\n"
    "Dislike.Count=1\nDislike.00.Pattern=taroimo\n"
    "\n[UserGroup]\n\n"
    "Self.Count=2\nSelf.0.Mask=taro!*@*\nSelf.1.Mask=taro_w!*@*\n"
    "Group.0.Name=友達\nGroup.0.Count=1\nGroup.0.0.Mask=hanako!*@*\n"
    "Group.1.Name=グループ2\nGroup.1.Count=0\n"
    "Group.2.Name=仕事\nGroup.2.Count=0\n"
    "Group.3.Name=グループ4\nGroup.3.Count=0\n"
    "Group.4.Name=グループ5\nGroup.4.Count=0\n"
    "\n[NickList]\n\n"
    "Count=2\nItem.00=taro\nItem.01=たろう\n"
    "\n[Log]\n\n"
    "LogRootDir=C:\\Users\\taro\\Documents\\ZephloraLog\\\nUnitLogFile=Server\\%y%m%d-%s.txt\n"
    "ChannelLogFile=%c\\%y%m%d-%s.txt\nTalkLogFile=Talk\\%y%m%d-%c-%s.txt\n"
    "DCCChatLogFile=DCCChat\\%y%m%d-%c-%s.txt\nURLLogFile=URL\\%y%m%d.txt\n"
    "EnableUnitLog=false\nEnableChannelLog=true\nEnableTalkLog=true\nEnableDCCChatLog=false\n"
    "EnableURLLog=true\nForceFlushLog=true\nFlushLogTime=60\n"
    "\n[Sound]\n\n"
    "MuteOnAway=true\nLogInSoundFile=login.wav\nDisconnectSoundFile=\nKickSoundFile=kick.wav\n"
    "InviteSoundFile=\nTalkSoundFile=talk.wav\nDCCChatSoundFile=\nDCCReceiveSoundFile=\n"
    "DCCReceiveCompleteSoundFile=\nDCCReceiveFailSoundFile=\nDCCSendCompleteSoundFile=\n"
    "DCCSendFailSoundFile=\nKeywordSoundFile=ding.wav\nChannelMessageSoundFile=\nTalkMessageSoundFile=\n"
    "DCCChatMessageSoundFile=\nEnableLogInSound=true\nEnableDisconnectSound=false\nEnableKickSound=true\n"
    "EnableInviteSound=false\nEnableTalkSound=true\nEnableDCCChatSound=false\nEnableDCCReceiveSound=false\n"
    "EnableDCCReceiveCompleteSound=false\nEnableDCCReceiveFailSound=false\nEnableDCCSendCompleteSound=false\n"
    "EnableDCCSendFailSound=false\nEnableKeywordSound=true\nEnableChannelMessageSound=false\n"
    "EnableTalkMessageSound=false\nEnableDCCChatMessageSound=false\n"
    "\n[DCC]\n\n"
    "DCCReceivePortStart=1096\nDCCReceivePortEnd=1115\nDCCChatPortStart=1196\nDCCChatPortEnd=1215\n"
    "CloseDialogOnEndTransfer=1\nDCCReceiveAction=2\nDCCRootDir=C:\\Users\\taro\\Desktop\n"
    "ReceiveInNickFolder=true\nViewDialogOnReceive=true\nMinimizeDialogOnAutoReceive=false\n"
    "BlinkDialogOnReceive=true\nActivateDialogOnReceive=false\nAutoResume=true\nReceiveOnResumeFail=true\n"
    "ReceiveOnResumeFailTime=20\nEnableMaxDCCReceiveConnection=true\nMaxDCCReceiveConnection=3\n"
    "HideFileInReceiving=true\nAutoReceiveSelf=true\nAutoReceiveGroup1=true\nAutoReceiveGroup2=false\n"
    "AutoReceiveGroup3=true\nAutoReceiveGroup4=true\nAutoReceiveGroup5=true\nAutoReceiveNormal=false\n"
    "ViewDialogOnSend=true\nInstantSend=false\nEnableMaxOutgoingBandwidth=true\nMaxOutgoingBandwidth=256\n"
    "ExtendedDCCProtocol=false\nEnableMaxDCCSendConnection=true\nMaxDCCSendConnection=3\n"
    "EnableSendBufferSize=false\nSendBufferSize=4\nDCCChatAction=1\nActivateDCCChatDialog=true\n"
    "SelectOnAutoAcceptChat=false\nEnableMaxDCCChatRequestDialog=true\nMaxDCCChatRequestDialog=3\n"
    "DCCChatAdaptiveEncodingSelection=0\n"
    "\n[UserInfo]\n\n"
    "WhoTiming=2\nDetailWhois=true\nLimitWhoisDialog=true\nWhoisDialogMax=10\nAutoMask=true\n"
    "MaskWholeNick=false\nMaskWholeUsername=false\nMaskAllAddressDigits=true\nMaskFirstAddressToken=false\n"
    "\n[Detail]\n\n"
    "EnableAutoPong=true\nAutoPongTime=90\nRejoinOnError437=true\nError437RejoinInterval=600\n"
    "Error437RejoinCount=10\nIgnoreCtcp=false\nEnableCommand=true\nCommandPrefix=/\n"
    "EnableCtcpSequenceLimit=true\nKanaEncodingMethod=0\n";

// A home folder of its own, so the default folders are known.
class SettingsPreferencesTest : public testing::Test {
 protected:
  // This member is declared first because the two environment members below use its path. Members
  // are built in declaration order and destroyed in reverse, so they go away before the folder
  // does.
  test::TTempDir home_;
  test::TScopedEnv home_env_{"HOME", home_.Path().string()};
  // user-dirs.dirs is looked up under this folder. It is absent unless a test writes it, so by
  // default the folders fall back to plain names under HOME.
  test::TScopedEnv config_env_{"XDG_CONFIG_HOME", home_.File(".config")};
};

// Unlike the tree reader, this starts from DefaultPreferences, so any key the text lacks keeps its
// default.
TPreferences Read(std::string_view bytes) {
  TIniFile ini;
  ini.LoadText(bytes);
  TPreferences prefs = DefaultPreferences();
  ReadPreferences(ini, &prefs);
  return prefs;
}

std::string Written(const TPreferences& prefs) {
  TIniWriter writer;
  WritePreferences(writer, prefs);
  return writer.Text();
}

TEST_F(SettingsPreferencesTest, WindowsFileLoadsAndSavesToTheSameBytes) {
  std::string path = home_.File("preference.ini");
  const std::string bytes = WindowsText(kWindowsPreferences);
  WriteBytes(path, bytes);

  // No defaults are applied here, because the loader starts from them itself, as the missing-file
  // check further down shows.
  TPreferences prefs;
  ASSERT_TRUE(LoadPreferences(path, &prefs));
  EXPECT_TRUE(prefs.Installed);
  EXPECT_EQ(prefs.ReconnectTime, 30);
  EXPECT_EQ(prefs.IPAddress, "192.0.2.7");
  EXPECT_EQ(prefs.KickMessage, Sjis("荒らし行為"));
  EXPECT_EQ(prefs.ReferenceMark, Sjis("＞"));
  EXPECT_FALSE(prefs.ServerUpdate);
  EXPECT_EQ(prefs.ChannelLogMaxLines, 5000);
  EXPECT_FALSE(prefs.EnableGroup3);
  EXPECT_EQ(prefs.like_keywords, (std::vector<std::string>{Sjis("たろう"), "taro"}));
  EXPECT_EQ(prefs.dislike_keywords, (std::vector<std::string>{"taroimo"}));
  EXPECT_EQ(prefs.self_masks.size(), 2u);
  EXPECT_EQ(prefs.groups[0].name, Sjis("友達"));
  EXPECT_EQ(prefs.groups[0].masks, (std::vector<std::string>{"hanako!*@*"}));
  EXPECT_EQ(prefs.groups[2].name, Sjis("仕事"));
  EXPECT_EQ(prefs.nick_list.size(), 2u);
  // Windows paths are kept verbatim, including backslashes and the trailing separator, rather than
  // being converted to the local form.
  EXPECT_EQ(prefs.LogRootDir, "C:\\Users\\taro\\Documents\\ZephloraLog\\");
  EXPECT_EQ(prefs.KickSoundFile, "kick.wav");
  EXPECT_TRUE(prefs.EnableKeywordSound);
  // CloseDialogOnEndTransfer=1 reads as true, because this switch is stored as a number.
  EXPECT_TRUE(prefs.CloseDialogOnEndTransfer);
  EXPECT_EQ(prefs.DCCReceiveAction, 2);
  EXPECT_FALSE(prefs.AutoReceiveNormal);
  EXPECT_EQ(prefs.WhoTiming, 2);
  EXPECT_EQ(prefs.AutoPongTime, 90);
  // The file has no [Ison] section, so the flag stays false and the save below writes none; the
  // byte comparison depends on this.
  EXPECT_FALSE(prefs.has_ison_section);

  ASSERT_TRUE(SavePreferences(path, prefs));
  // Unlike the tree file, nothing is added: the saved bytes equal the input exactly.
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(SettingsPreferencesTest, EmptyFileGivesTheDefaults) {
  TPreferences prefs = Read("");
  EXPECT_FALSE(prefs.Installed);
  EXPECT_EQ(prefs.ChannelLogMaxLines, 1000);
  EXPECT_EQ(prefs.CommandPrefix, "/");
  EXPECT_EQ(prefs.KickMessage, "Flooder");
  EXPECT_EQ(prefs.UnitLogFile, "Server\\%y%m%d-%s.txt");
  EXPECT_EQ(prefs.RestoreHotKeyVCode, 76);
  EXPECT_EQ(prefs.MaxOutgoingBandwidth, 1024);
  EXPECT_TRUE(prefs.PrintIsonInfoOnServerLog);
  // Group g is named by the Shift_JIS word followed by g + 1, so the first group's name ends in 1
  // and the fifth's in 5.
  for (int g = 0; g < kUserGroupCount; ++g)
    EXPECT_EQ(prefs.groups[static_cast<size_t>(g)].name, Sjis("グループ") + std::to_string(g + 1));
#ifdef _WIN32  // the known folders of the profile, written as Windows writes them
  EXPECT_EQ(prefs.LogRootDir, cp932::FromUtf8(Utf8FromPath(DocumentsFolder() / "ZephloraLog")) + "\\");
  EXPECT_EQ(prefs.DCCRootDir, cp932::FromUtf8(Utf8FromPath(DesktopFolder())));
#else
  // Without user-dirs.dirs the folders sit directly under HOME. The log root ends with a separator
  // and the DCC root does not.
  EXPECT_EQ(prefs.LogRootDir, home_.Path().string() + "/Documents/ZephloraLog/");
  EXPECT_EQ(prefs.DCCRootDir, home_.Path().string() + "/Desktop");
#endif

  // A missing file is the same; the loader reports it.
  TPreferences loaded;
  loaded.Installed = true;
  EXPECT_FALSE(LoadPreferences(home_.File("missing.ini"), &loaded));
  // Loading the missing file returns false yet still resets the object to the defaults, which
  // clears the Installed flag set above.
  EXPECT_EQ(loaded, prefs);
}

// Folders from the home folder, where the system keeps them there.
#ifndef _WIN32
TEST_F(SettingsPreferencesTest, DefaultFoldersFollowTheXdgDocumentsFolder) {
  std::filesystem::create_directory(home_.Path() / ".config");
  // The comment line is skipped, and $HOME is replaced by the HOME set in the fixture. The folder
  // names here differ from the English fallbacks.
  WriteBytes(home_.File(".config/user-dirs.dirs"),
             "# written by xdg-user-dirs-update\n"
             "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"
             "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n");
  TPreferences prefs = DefaultPreferences();
  // The UTF-8 path from the system is stored converted to cp932.
  EXPECT_EQ(prefs.LogRootDir, cp932::FromUtf8(home_.Path().string() + "/ドキュメント/ZephloraLog/"));
  EXPECT_EQ(prefs.DCCRootDir, cp932::FromUtf8(home_.Path().string() + "/デスクトップ"));
}

// "é" has no Shift_JIS code: the folder cannot be written as text, yet the
// logs must go there, and no replaced character may reach the file.
TEST_F(SettingsPreferencesTest, DefaultFoldersShiftJisCannotHoldStayEmptyAndStillWork) {
  std::filesystem::path home = home_.Path() / "rené";
  std::filesystem::create_directory(home);
  // This overrides the fixture's HOME with a folder whose name has a character that Shift_JIS
  // lacks.
  test::TScopedEnv home_env("HOME", home.string());
  TPreferences prefs = DefaultPreferences();
  // Both folders are left empty rather than written with a substitute character.
  EXPECT_EQ(prefs.LogRootDir, "");
  EXPECT_EQ(prefs.DCCRootDir, "");

  std::string path = home_.File("preference.ini");
  ASSERT_TRUE(SavePreferences(path, prefs));
  std::string text = ReadBytes(path);
  // The empty values are saved as empty keys and load back empty.
  EXPECT_NE(text.find("\r\nLogRootDir=\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nDCCRootDir=\r\n"), std::string::npos);
  TPreferences back;
  ASSERT_TRUE(LoadPreferences(path, &back));
  EXPECT_EQ(back.LogRootDir, "");

  // An empty LogRootDir still yields a real folder: the settings build the default path from HOME
  // directly as a filesystem path, with no Shift_JIS step, so the accented name is kept.
  TLogFileSettings settings = LogFileSettingsFrom(back);
  EXPECT_EQ(settings.root, home / "Documents" / "ZephloraLog");
  settings.enabled[static_cast<size_t>(TLogFileKind::Unit)] = true;
  // A fixed clock keeps the dated file name independent of when the test runs.
  TLogFileContext context{settings, [] { return std::time_t{1'700'000'000}; }};
  {
    // The log lives in this block so that it is closed before the folder check below.
    TLogFile log(context, TLogFileKind::Unit);
    log.SetUnitName("srv");
    log.WriteLine("hello");
    EXPECT_TRUE(log.IsOpen());
  }
  // The Server folder comes from the default UnitLogFile pattern, whose backslash-separated first
  // part becomes a folder under the root.
  EXPECT_TRUE(std::filesystem::is_directory(home / "Documents" / "ZephloraLog" / "Server"));
}
#endif

TEST_F(SettingsPreferencesTest, GroupNamesAndListsFromAPartialFile) {
  // Group keys use unpadded indices, while Like and NickList keys use two-digit ones, as in the
  // Windows file.
  TPreferences prefs = Read(
      "[UserGroup]\nGroup.2.Name=named\nGroup.3.Count=1\nGroup.3.0.Mask=m\n"
      "Group.1.Name=\n"
      "[Keyword]\nLike.Count=2\nLike.00.Pattern=\nLike.01.Pattern=word\n"
      "[NickList]\nCount=3\nItem.00=a\nItem.02=c\n");
  EXPECT_EQ(prefs.groups[2].name, "named");
  // Group.3 has masks but no Name key, so it keeps its default name; only a present key, even an
  // empty one, replaces it.
  EXPECT_EQ(prefs.groups[3].name, Sjis("グループ4"));
  EXPECT_EQ(prefs.groups[3].masks, (std::vector<std::string>{"m"}));
  EXPECT_EQ(prefs.groups[1].name, "");  // present and empty stays empty
  // Empty patterns and missing list entries are dropped rather than kept as blanks.
  EXPECT_EQ(prefs.like_keywords, (std::vector<std::string>{"word"}));
  EXPECT_EQ(prefs.nick_list, (std::vector<std::string>{"a", "c"}));
}

TEST_F(SettingsPreferencesTest, NumberFormsOfTwoSwitches) {
  // Both switches are written as numbers, yet the word true is accepted on reading.
  TPreferences prefs = Read("[DCC]\nCloseDialogOnEndTransfer=true\nDCCChatAdaptiveEncodingSelection=1\n");
  EXPECT_TRUE(prefs.CloseDialogOnEndTransfer);
  EXPECT_TRUE(prefs.DCCChatAdaptiveEncodingSelection);
  std::string text = Written(prefs);
  EXPECT_NE(text.find("CloseDialogOnEndTransfer=1\r\n"), std::string::npos);
  // DCCChatAdaptiveEncodingSelection is the last key of [DCC], written just before the blank line
  // that opens [UserInfo].
  EXPECT_NE(text.find("MaxDCCChatRequestDialog=3\r\nDCCChatAdaptiveEncodingSelection=1\r\n\r\n[UserInfo]"),
            std::string::npos);
}

TEST_F(SettingsPreferencesTest, IsonSectionIsWrittenBackOnlyWhenItWasRead) {
  TPreferences prefs = Read(
      "[Ison]\nShowIsonWindowOnStart=true\nIsonInterval=30\nCount=3\nIsonTarget.00=hanako\n"
      "IsonTarget.02=jiro\n");
  // Reading the section sets has_ison_section, and that flag decides whether the section is
  // written back.
  EXPECT_TRUE(prefs.has_ison_section);
  EXPECT_TRUE(prefs.ShowIsonWindowOnStart);
  EXPECT_EQ(prefs.IsonInterval, 30);
  EXPECT_EQ(prefs.ison_targets, (std::vector<std::string>{"hanako", "jiro"}));
  std::string text = Written(prefs);
  // The section follows [Detail]. The gap in the targets is closed, so Count drops from 3 to 2 and
  // the indices become 00 and 01. PrintIsonInfoOnServerLog, absent from the input, is written with
  // its default of true.
  EXPECT_NE(text.find("KanaEncodingMethod=0\r\n\r\n[Ison]\r\n\r\n"
                      "ShowIsonWindowOnStart=true\r\nPrintIsonInfoOnServerLog=true\r\nIsonInterval=30\r\n"
                      "Count=2\r\nIsonTarget.00=hanako\r\nIsonTarget.01=jiro\r\n"),
            std::string::npos);
  EXPECT_EQ(Read(text), prefs);

  std::string without = Written(Read("[Detail]\nIgnoreCtcp=true\n"));
  EXPECT_EQ(without.find("[Ison]"), std::string::npos);
  // Without the section, the file ends with the last key of [Detail] and no blank line after it.
  EXPECT_TRUE(without.ends_with("KanaEncodingMethod=0\r\n"));
}

TEST_F(SettingsPreferencesTest, SaveMarksTheProfileInstalledAndReadsBack) {
  // The config folder does not exist yet, so the save has to create it.
  std::string path = home_.File("config/preference.ini");
  TPreferences prefs = DefaultPreferences();
  prefs.nick_list = {"taro"};
  prefs.groups[4].masks = {"*!*@example.jp"};
  prefs.IPAddress = "host\r\n[Application]\r\nInstalled=false";  // a line break cannot add keys
  // prefs.Installed is false from the defaults, yet the saved file marks the profile installed, as
  // the check below shows.
  ASSERT_TRUE(SavePreferences(path, prefs));
  TPreferences back;
  ASSERT_TRUE(LoadPreferences(path, &back));
  EXPECT_TRUE(back.Installed);
  // CR and LF are dropped from the value when it is written, so the would-be section and key end
  // up as plain text inside IPAddress.
  EXPECT_EQ(back.IPAddress, "host[Application]Installed=false");
  // Undo the two expected differences; everything else must match.
  back.Installed = false;
  back.IPAddress = prefs.IPAddress;
  EXPECT_EQ(back, prefs);
}

TEST_F(SettingsPreferencesTest, LongListsComeBackWhole) {
  TPreferences prefs = DefaultPreferences();
  // 1500 entries push the indices past the two digits of the keys seen above, and both a keyword
  // list and a group's mask list must come back intact.
  for (int i = 0; i < 1500; ++i) {
    prefs.like_keywords.push_back("word" + std::to_string(i));
    prefs.groups[0].masks.push_back("user" + std::to_string(i) + "!*@*");
  }
  TPreferences back = Read(Written(prefs));
  EXPECT_EQ(back.like_keywords, prefs.like_keywords);
  EXPECT_EQ(back.groups[0].masks, prefs.groups[0].masks);
}

}  // namespace
}  // namespace zeph
