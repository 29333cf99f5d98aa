/*
 * Tests reading and writing the server tree, which is held in a TWorldConfig: the world-wide masks
 * plus each server's settings, channels and macro files. Read parses text through TIniFile and
 * ReadWorldConfig, and Written renders it through TIniWriter and WriteWorldConfig, both in memory.
 * LoadTree and SaveTree are tested on real files for byte-exact round trips, folder and file
 * permissions, and a missing file. The other tests cover how each stored password form is read,
 * how gaps, missing sections and oversized counts in numbered lists are handled, how TLS
 * fingerprints are normalized, and how repeated server names are made unique.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "settings/ini_file.h"
#include "settings/ini_writer.h"
#include "settings/password_code.h"
#include "settings/tls_fingerprint.h"
#include "settings/tree_file.h"
#include "platform/sjis.h"
#include "support/settings_test_files.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

using test::ReadBytes;
using test::WindowsText;
using test::WriteBytes;

// A tree as the Windows client writes it: two servers, global and channel
// masks, macro files, a scrambled password and Japanese names.
const char* const kWindowsTree =
    "[World]\n\n"
    "AutoOp.Count=1\nAutoOp.00.Mask=*!*@friend.example.jp\n"
    "Ignore.Count=2\nIgnore.00.Mask=spam!*@*\nIgnore.01.Mask=*!*@*.flood.example\n"
    "Unit.Count=2\n"
    "\n[Unit.00]\n\n"
    "Name=イルカネット\nHostname=irc.example.jp\nPort=6668\n"
    "EnablePassword=true\nPasswordVersion=1\nPassword=HFGHGFHEGHHG\n"
    "Nick=taro\nUsername=taro\nRealname=山田太郎\n"
    "PartMessage=また来ます\nQuitMessage=Leaving...\nAwayMessage=離席中\nUserInfo=東京から\n"
    "AutoConnect=true\nUpdate=true\nConsole=true\nKeyword=true\nInvisible=true\nAutoAway=false\n"
    "EnableNickLen=true\nNickLen=16\nEncoding=0\nMacroHeaderWidth=60\n"
    "EnableSocks=false\nSocksHostname=\nSocksPort=1080\nSocksVersion=4\n"
    "EnableSocksAuth=false\nSocksUsername=\nSocksPassword=\n"
    "AutoOp.Count=1\nAutoOp.00.Mask=hanako!*@*.example.jp\n"
    "MacroFile.Count=2\nMacroFile.00=greeting\nMacroFile.01=away\n"
    "Channel.Count=2\n"
    "Channel.00.Name=#雑談\nChannel.00.Password=\nChannel.00.Mode=+sn\nChannel.00.Topic=ようこそ\n"
    "Channel.00.AutoJoin=true\nChannel.00.Update=true\nChannel.00.Console=true\nChannel.00.Keyword=true\n"
    "Channel.00.AutoOp.Count=2\nChannel.00.AutoOp.00.Mask=jiro!*@*\nChannel.00.AutoOp.01.Mask=*!*@home.example.jp\n"
    "Channel.01.Name=#secret\nChannel.01.Password=key\nChannel.01.Mode=+snk key\nChannel.01.Topic=\n"
    "Channel.01.AutoJoin=false\nChannel.01.Update=false\nChannel.01.Console=false\nChannel.01.Keyword=false\n"
    "Channel.01.AutoOp.Count=0\n"
    "\n[Unit.01]\n\n"
    "Name=work\nHostname=irc.work.example\nPort=6697\n"
    "EnablePassword=false\nPasswordVersion=1\nPassword=\n"
    "Nick=taro_w\nUsername=yamada\nRealname=Taro Yamada\n"
    "PartMessage=Leaving...\nQuitMessage=bye\nAwayMessage=Gone\nUserInfo=\n"
    "AutoConnect=false\nUpdate=true\nConsole=false\nKeyword=true\nInvisible=false\nAutoAway=true\n"
    "EnableNickLen=false\nNickLen=9\nEncoding=1\nMacroHeaderWidth=84\n"
    "EnableSocks=true\nSocksHostname=proxy.work.example\nSocksPort=1081\nSocksVersion=5\n"
    "EnableSocksAuth=true\nSocksUsername=yamada\nSocksPassword=pw\n"
    "AutoOp.Count=0\nMacroFile.Count=0\n"
    "Channel.Count=1\n"
    "Channel.00.Name=#dev\nChannel.00.Password=\nChannel.00.Mode=\nChannel.00.Topic=\n"
    "Channel.00.AutoJoin=true\nChannel.00.Update=true\nChannel.00.Console=true\nChannel.00.Keyword=true\n"
    "Channel.00.AutoOp.Count=0\n";

// The secure-connection keys of an entry that has none, as a save adds them.
const char* const kSecureDefaults =
    "UseTLS=false\nTLSFingerprint=\nTLSClientCertificate=\nSASLMechanism=0\nSASLUsername=\nSASLPassword=\n";

// What the Windows client wrote, with the keys it does not know added after
// SocksPassword, where a save puts them.
std::string WithSecureDefaults(std::string text) {
  // Each SocksPassword= key ends a unit's SOCKS keys, so the defaults go in once per unit. The
  // search resumes at the inserted text, which holds no SocksPassword=, so the loop moves on to
  // the next unit instead of matching the same key again. With the two units of kWindowsTree, the
  // block is added twice.
  for (size_t at = 0; (at = text.find("SocksPassword=", at)) != std::string::npos;) {
    // Step past the newline that ends the SocksPassword line, so the defaults go in as whole lines
    // just before the unit's AutoOp.Count key.
    at = text.find('\n', at) + 1;
    text.insert(at, kSecureDefaults);
  }
  return text;
}

// Parses text without a file. The world starts default-constructed, so anything ReadWorldConfig
// leaves unset keeps its constructor value.
TWorldConfig Read(std::string_view bytes) {
  TIniFile ini;
  ini.LoadText(bytes);
  TWorldConfig world;
  ReadWorldConfig(ini, &world);
  return world;
}

// The expected strings below show that the writer ends each line with CR LF.
std::string Written(const TWorldConfig& world) {
  TIniWriter writer;
  WriteWorldConfig(writer, world);
  return writer.Text();
}

TEST(SettingsTreeTest, WindowsFileLoadsAndSavesToTheSameBytes) {
  test::TTempDir dir;
  std::string path = dir.File("config/tree.ini");
  std::filesystem::create_directory(dir.Path() / "config");
  const std::string bytes = WindowsText(kWindowsTree);
  WriteBytes(path, bytes);

  TWorldConfig world;
  ASSERT_TRUE(LoadTree(path, &world));
  EXPECT_EQ(world.auto_op_masks, (std::vector<std::string>{"*!*@friend.example.jp"}));
  EXPECT_EQ(world.ignore_masks.size(), 2u);
  ASSERT_EQ(world.units.size(), 2u);

  const TServerConfig& first = world.units[0];
  // Names equal Sjis of the same text, so the loader keeps the stored bytes and does not re-encode
  // them.
  EXPECT_EQ(first.name, Sjis("イルカネット"));
  EXPECT_EQ(first.port, 6668);
  EXPECT_TRUE(first.enable_password);
  // The file holds the password in the scrambled form of PasswordVersion=1, and the loaded field
  // holds it decoded.
  EXPECT_EQ(first.password, "secret");
  EXPECT_EQ(first.realname, Sjis("山田太郎"));
  EXPECT_TRUE(first.enable_nick_len);
  EXPECT_EQ(first.nick_len, 16);
  EXPECT_EQ(first.macro_files, (std::vector<std::string>{"greeting", "away"}));
  ASSERT_EQ(first.channels.size(), 2u);
  EXPECT_EQ(first.channels[0].name, Sjis("#雑談"));
  EXPECT_EQ(first.channels[0].auto_op_masks.size(), 2u);
  EXPECT_EQ(first.channels[1].password, "key");
  EXPECT_FALSE(first.channels[1].keyword);

  const TServerConfig& second = world.units[1];
  EXPECT_EQ(second.encoding, 1);
  EXPECT_TRUE(second.enable_socks);
  EXPECT_EQ(second.socks_version, 5);
  EXPECT_EQ(second.socks_port, 1081);
  EXPECT_EQ(second.socks_password, "pw");
  // An empty Mode= stays empty after loading; it does not take the +sn that NewChannelConfig gives
  // a new channel.
  EXPECT_EQ(second.channels[0].mode, "");

  ASSERT_TRUE(SaveTree(path, world));
  // The save must reproduce the file byte for byte, including key order, empty values and the
  // re-scrambled password. The only difference is the block of secure-connection keys added to
  // each unit.
  EXPECT_EQ(ReadBytes(path), WindowsText(WithSecureDefaults(kWindowsTree)));
}

TEST(SettingsTreeTest, SavedTreeIsPrivateAndReadsBackTheSame) {
  test::TTempDir dir;
  // None of these folders exists yet, so SaveTree has to create the whole chain below the
  // temporary folder.
  std::filesystem::path path = dir.Path() / "users" / "default" / "config" / "tree.ini";
  TWorldConfig world;
  world.ignore_masks = {"a!*@*"};
  TServerConfig unit;
  unit.name = "all bytes";
  // A password holding every byte value from 0 to 255, including NUL, CR, LF and '=', must pass
  // through scrambling, the INI line format and decoding unchanged.
  for (int b = 0; b < 256; ++b) unit.password += static_cast<char>(b);
  unit.enable_password = true;
  unit.channels.push_back(NewChannelConfig("#new", true));
  unit.channels.push_back(TChannelConfig{});
  world.units.push_back(unit);
  world.units.push_back(TServerConfig{});

  ASSERT_TRUE(SaveTree(path, world));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // Masking with 0777 keeps only the permission bits: the file is readable and writable by its
  // owner alone, and its folder is open to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(path.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  TWorldConfig back;
  ASSERT_TRUE(LoadTree(path, &back));
  EXPECT_EQ(back, world);
  EXPECT_EQ(back.units[0].channels[0].mode, "+sn");
}

TEST(SettingsTreeTest, MissingFileGivesAnEmptyTree) {
  test::TTempDir dir;
  TWorldConfig world;
  world.units.emplace_back();
  // The load of a missing file returns false yet still resets the world and drops the unit it
  // held, so the caller is left with an empty tree rather than the old servers.
  EXPECT_FALSE(LoadTree(dir.File("tree.ini"), &world));
  EXPECT_EQ(world, TWorldConfig{});
}

TEST(SettingsTreeTest, PasswordFormsOfOldAndNewFiles) {
  struct Case {
    const char* keys;
    std::string password;
    bool enabled;
  };
  // Without PasswordVersion, the value is plain text and the switch follows whether it is empty,
  // ignoring EnablePassword. Version 2 is kept exactly as stored and is enabled in the same way.
  // Version 1 is decoded and takes EnablePassword, which is false when absent and true for either
  // true or 1.
  const Case cases[] = {
      {"Password=plain\n", "plain", true},  // before scrambling: enabled when set
      {"Password=\nEnablePassword=true\n", "", false},
      {"PasswordVersion=2\nPassword=GDGEGF\nEnablePassword=false\n", "GDGEGF", true},
      {"PasswordVersion=1\nPassword=GDGEGF\n", "abc", false},
      {"PasswordVersion=1\nPassword=GDGEGFG\nEnablePassword=true\n", "abc", true},  // odd: last ignored
      {"PasswordVersion=1\nPassword=JFPMJIHN\nEnablePassword=1\n", Sjis("日本"), true},
  };
  for (const Case& c : cases) {
    TWorldConfig world = Read(std::string("[World]\nUnit.Count=1\n[Unit.00]\n") + c.keys);
    ASSERT_EQ(world.units.size(), 1u);
    EXPECT_EQ(world.units[0].password, c.password) << c.keys;
    EXPECT_EQ(world.units[0].enable_password, c.enabled) << c.keys;
  }

  // The next save stores an old plain password scrambled, with its switch.
  std::string saved = Written(Read("[World]\nUnit.Count=1\n[Unit.00]\nPassword=abc\n"));
  // Saving an unversioned plain password writes the switch first, then PasswordVersion=1, then the
  // scrambled value, in that order.
  EXPECT_NE(saved.find("EnablePassword=true\r\nPasswordVersion=1\r\nPassword=GDGEGF\r\n"), std::string::npos);

  // The three bytes of abc become six characters. An empty password stays empty, and a
  // one-character code decodes to nothing.
  EXPECT_EQ(EncodePassword("abc"), "GDGEGF");
  EXPECT_EQ(EncodePassword(""), "");
  EXPECT_EQ(DecodePassword("!"), "");
}

TEST(SettingsTreeTest, GapsMissingKeysAndMissingSections) {
  TWorldConfig world = Read(
      "[World]\nAutoOp.Count=3\nAutoOp.00.Mask=a\nAutoOp.02.Mask=c\nUnit.Count=3\n"
      "[Unit.00]\nName=x\nPort=6667x\nChannel.Count=2\nChannel.01.Name=#b\n"
      "MacroFile.Count=2\nMacroFile.01=only\n"
      "[Unit.02]\nName=z\n");
  // AutoOp.Count=3 with entry 01 missing gives two masks: absent mask and macro file entries are
  // skipped, not kept as empty strings.
  EXPECT_EQ(world.auto_op_masks, (std::vector<std::string>{"a", "c"}));
  ASSERT_EQ(world.units.size(), 3u);
  EXPECT_EQ(world.units[0].port, 6667);
  EXPECT_EQ(world.units[0].macro_files, (std::vector<std::string>{"only"}));
  // Channels, unlike masks and macro files, keep their gaps: the missing Channel.00 still counts,
  // so the list has two entries.
  ASSERT_EQ(world.units[0].channels.size(), 2u);
  EXPECT_EQ(world.units[0].channels[1].name, "#b");
  // The first channel is kept although unnamed, with the defaults of a
  // channel read; Unit.01 is missing: a server of defaults.
  std::string written = Written(world);
  // A channel read with no keys gets an empty mode and AutoJoin false, with its other switches
  // true.
  EXPECT_NE(written.find(WindowsText("Channel.Count=2\n"
                                     "Channel.00.Name=\nChannel.00.Password=\nChannel.00.Mode=\nChannel.00.Topic=\n"
                                     "Channel.00.AutoJoin=false\nChannel.00.Update=true\nChannel.00.Console=true\n"
                                     "Channel.00.Keyword=true\nChannel.00.AutoOp.Count=0\n")),
            std::string::npos)
      << written;
  // The slice runs from [Unit.01] to just before [Unit.02]. It holds the whole default server,
  // including its secure keys and trailing blank line.
  size_t unit01 = written.find("[Unit.01]");
  EXPECT_EQ(written.substr(unit01, written.find("[Unit.02]") - unit01),
            WindowsText("[Unit.01]\n\n"
                        "Name=\nHostname=\nPort=6667\nEnablePassword=false\nPasswordVersion=1\nPassword=\n"
                        "Nick=\nUsername=\nRealname=\n"
                        "PartMessage=Leaving...\nQuitMessage=Leaving...\nAwayMessage=Gone\nUserInfo=\n"
                        "AutoConnect=false\nUpdate=true\nConsole=true\nKeyword=true\nInvisible=true\nAutoAway=false\n"
                        "EnableNickLen=false\nNickLen=9\nEncoding=0\nMacroHeaderWidth=60\n"
                        "EnableSocks=false\nSocksHostname=\nSocksPort=1080\nSocksVersion=4\n"
                        "EnableSocksAuth=false\nSocksUsername=\nSocksPassword=\n" +
                        std::string(kSecureDefaults) + "AutoOp.Count=0\nMacroFile.Count=0\nChannel.Count=0\n\n"));
}

TEST(SettingsTreeTest, SecureConnectionKeys) {
  TWorldConfig world = Read(
      "[World]\nUnit.Count=1\n[Unit.00]\nUseTLS=true\nPort=6697\n"
      "TLSFingerprint= 3a:f1 0b 2c9d:4e5f60718293a4b5c6d7e8 f90a1b2c3d4e5f60718293a4b5c6d7e8 \n"
      "TLSClientCertificate=me.pem\nSASLMechanism=3\nSASLUsername=taro\nSASLPassword=GDGEGF\n");
  ASSERT_EQ(world.units.size(), 1u);
  const TServerConfig& unit = world.units[0];
  EXPECT_TRUE(unit.use_tls);
  // The outer spaces, colons and inner spaces are dropped, and the digits become 32 upper-case hex
  // pairs joined by colons, however they were grouped.
  EXPECT_EQ(unit.tls_fingerprint,
            "3A:F1:0B:2C:9D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8:F9:0A:1B:2C:3D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8");
  EXPECT_EQ(unit.tls_client_certificate, "me.pem");
  EXPECT_EQ(unit.sasl_mechanism, kSaslScramSha256);
  EXPECT_EQ(unit.sasl_username, "taro");
  // SASLPassword is stored scrambled like Password: GDGEGF reads as abc and is written back in the
  // same form.
  EXPECT_EQ(unit.sasl_password, "abc");
  std::string written = Written(world);
  // The secure keys are written straight after SocksPassword, UseTLS first, with the fingerprint
  // in its normalized form.
  EXPECT_NE(written.find("SocksPassword=\r\nUseTLS=true\r\nTLSFingerprint=3A:F1:0B:"), std::string::npos) << written;
  EXPECT_NE(written.find("SASLUsername=taro\r\nSASLPassword=GDGEGF\r\n"), std::string::npos) << written;
  EXPECT_EQ(Read(written), world);

  // Anything but 64 hex digits is no fingerprint.
  for (const char* bad : {"3AF1", "3A:F1:ZZ", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff00"})
    EXPECT_EQ(NormalizeFingerprint(bad), "") << bad;
}

TEST(SettingsTreeTest, RepeatedUnitNamesAreMadeUnique) {
  // A repeated name gets underscores appended until it differs from the names before it. Unit.01's
  // net becomes net_. Unit.02's net_ is then taken and becomes net__. Unit.03's net passes over
  // net_ and net__ and ends as net___.
  TWorldConfig world = Read(
      "[World]\nUnit.Count=4\n[Unit.00]\nName=net\n[Unit.01]\nName=net\n[Unit.02]\nName=net_\n"
      "[Unit.03]\nName=net\n");
  ASSERT_EQ(world.units.size(), 4u);
  EXPECT_EQ(world.units[0].name, "net");
  EXPECT_EQ(world.units[1].name, "net_");
  EXPECT_EQ(world.units[2].name, "net__");
  EXPECT_EQ(world.units[3].name, "net___");
}

TEST(SettingsTreeTest, DamagedCountsInventNothing) {
  TWorldConfig world = Read(
      "[World]\nUnit.Count=2147483647\nIgnore.Count=2147483647\n[Unit.00]\nName=net\n"
      "Channel.Count=2147483647\nChannel.00.Name=#a\n");
  // Counts of INT_MAX do not create that many entries: units and channels stop at the last one
  // present, and a list with no entries stays empty.
  ASSERT_EQ(world.units.size(), 1u);
  EXPECT_EQ(world.units[0].name, "net");
  EXPECT_EQ(world.units[0].channels.size(), 1u);
  EXPECT_TRUE(world.ignore_masks.empty());
  // A missing last section ends the list: no server of defaults after it.
  EXPECT_EQ(Read("[World]\nUnit.Count=2\n[Unit.00]\nName=a\n").units.size(), 1u);
}

}  // namespace
}  // namespace zeph
