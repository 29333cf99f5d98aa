/*
 * Runs one macro item. The action word is looked up, in any letter case, in a table of lower-case
 * words. The target and text are expanded once into a TAction, and the table's function turns them
 * into command lines, host calls, data-file edits or plug-in calls. Command lines go out either
 * split at each line end or flattened to one line. The same table tells which actions use a
 * target, and separate lists feed the item editors' word choices.
 */
#include "macro/macro_actions.h"

#include <algorithm>
#include <optional>

#include "settings/line_list.h"
#include "macro/data_path.h"
#include "macro/keyword_case.h"
#include "macro/macro_substitutions.h"
#include "macro/macro_variables.h"
#include "macro/plugin_call.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

// What one action sees: the expanded target and text.
struct TAction {
  const TMacroItem& item;
  bool from_menu;
  const TMacroContext& context;
  TMacroHost& host;
  // Expanded with ExpandVariables, so variable values stay on one line.
  std::string target;
  std::string info;
};

// Each line becomes its own command, so "a\nb" sends two. A trailing line end adds an empty last
// line, because SplitLines returns one.
void SendLineByLine(TAction& a, std::string_view command_line) {
  for (const std::string& line : SplitLines(command_line)) a.host.SendCommandLine(line, a.from_menu);
}

void SendOneLine(TAction& a, std::string command_line) {
  // CR and LF are dropped, not replaced: "hi\r\nthere" goes out as "hithere".
  std::erase_if(command_line, [](char c) { return c == '\r' || c == '\n'; });
  a.host.SendCommandLine(command_line, a.from_menu);
}

// A data file named by the item: variable values in the name are cleaned,
// and a relative name stays in the data folder.
std::optional<std::filesystem::path> ItemFile(const TAction& a, std::string_view written) {
  // Reads the item's unexpanded field rather than a.target, which was already expanded for a
  // command line.
  return DataFilePath(a.context.data_folder, ExpandSubstitutions(written, true, a.context, TValueForm::FileName));
}

void AddLine(TAction& a, bool at_head) {
  std::optional<std::filesystem::path> file = ItemFile(a, a.item.target);
  // A name that is empty or leaves the data folder does nothing.
  if (!file) return;
  TLineList lines;
  std::error_code error;
  // A file that is there but refused (a device, an oversized file) is never
  // replaced by the one new line.
  if (!LoadDataLines(*file, &lines) && std::filesystem::exists(*file, error)) return;
  // A missing file starts from the empty list that LoadDataLines left, so the first call creates
  // the file with one line.
  if (at_head) {
    lines.Insert(0, a.info);
  } else {
    lines.Add(a.info);
  }
  lines.SaveToFile(*file);
}

void DeleteDataFile(TAction& a) {
  std::optional<std::filesystem::path> file = ItemFile(a, a.item.info);
  std::error_code error;
  // Directories are left alone, and a failed remove is absorbed by error.
  if (file && !std::filesystem::is_directory(*file, error)) std::filesystem::remove(*file, error);
}

void PluginCall(TAction& a, bool hook) {
  std::optional<std::filesystem::path> library = ItemFile(a, a.item.target);
  if (!library) return;
  // A plain call returns nothing to send.
  if (!hook) {
    CallPluginProcedure(*library, a.info, a.context.data_folder);
    return;
  }
  const TMacroEvent& e = a.context.event;
  // The hook gets the current event's sender, command, channel and message.
  TPluginEvent event{e.nick, e.user, e.host, e.command, e.channel, e.message};
  std::optional<std::string> result = CallPluginHook(*library, a.info, a.context.data_folder, event);
  // A hook with no result or an empty one sends nothing. Otherwise its text gets the event's
  // variables and each line goes out as a command.
  if (result && !result->empty()) SendLineByLine(a, ExpandVariables(*result, a.context));
}

using TRun = void (*)(TAction&);

// One table row: a lower-case action word, its runner, and whether the editors enable the target
// field for it.
struct TActionWord {
  std::string_view word;
  TRun run;
  bool uses_target = false;
};

// Aliases such as "exec" and "execute" or "appendfile" and "addtailline" share a runner. Lookups
// lower the word first, so an entry is only found if it is written in lower case.
constexpr TActionWord kActions[] = {
    {"print", [](TAction& a) { a.host.PrintMacroOutput(a.target, a.info); }, true},
    {"send", [](TAction& a) { SendLineByLine(a, "NOTICE " + a.target + " :" + a.info); }, true},
    {"raw", [](TAction& a) { SendLineByLine(a, a.info); }},
    {"action", [](TAction& a) { SendOneLine(a, "ACTION " + a.target + " :" + a.info); }, true},
    {"join", [](TAction& a) { SendOneLine(a, "JOIN " + a.info); }},
    {"part", [](TAction& a) { SendOneLine(a, "PART " + a.target + " :" + a.info); }, true},
    // The command line takes the whole rest of QUIT and AWAY as the
    // message; a ":" before it would become part of the message.
    {"quit", [](TAction& a) { SendOneLine(a, "QUIT " + a.info); }},
    {"mode", [](TAction& a) { SendOneLine(a, "MODE " + a.target + " " + a.info); }, true},
    {"nick", [](TAction& a) { SendOneLine(a, "NICK " + a.info); }},
    {"topic", [](TAction& a) { SendOneLine(a, "TOPIC " + a.target + " :" + a.info); }, true},
    {"kick", [](TAction& a) { SendOneLine(a, "KICK " + a.target + " " + a.info); }, true},
    {"away", [](TAction& a) { SendOneLine(a, "AWAY " + a.info); }},
    {"invite", [](TAction& a) { SendOneLine(a, "INVITE " + a.target + " :" + a.info); }, true},
    {"ctcpping", [](TAction& a) { SendOneLine(a, "CTCPPING " + a.target); }, true},
    {"ctcpquery", [](TAction& a) { SendOneLine(a, "CTCPQUERY " + a.target + " :" + a.info); }, true},
    {"ctcpreply", [](TAction& a) { SendOneLine(a, "CTCPREPLY " + a.target + " :" + a.info); }, true},
    {"giveop", [](TAction& a) { a.host.QueueOp(a.target, a.info); }, true},
    {"pushtoopqueue", [](TAction& a) { a.host.QueueOp(a.target, a.info); }, true},
    {"showballoon", [](TAction& a) { a.host.ShowBalloon(a.target, a.info); }, true},
    {"showbaloon", [](TAction& a) { a.host.ShowBalloon(a.target, a.info); }, true},
    {"exec", [](TAction& a) { a.host.Execute(a.info, false); }},
    {"execute", [](TAction& a) { a.host.Execute(a.info, false); }},
    {"execmin", [](TAction& a) { a.host.Execute(a.info, true); }},
    {"executeminimize", [](TAction& a) { a.host.Execute(a.info, true); }},
    {"openurl", [](TAction& a) { a.host.OpenUrl(a.info, a.target); }, true},
    {"sound", [](TAction& a) { a.host.PlaySoundFile(a.info); }},
    {"playsound", [](TAction& a) { a.host.PlaySoundFile(a.info); }},
    {"appendfile", [](TAction& a) { AddLine(a, false); }, true},
    {"addtailline", [](TAction& a) { AddLine(a, false); }, true},
    {"appendfiler", [](TAction& a) { AddLine(a, true); }, true},
    {"addheadline", [](TAction& a) { AddLine(a, true); }, true},
    {"deletefile", [](TAction& a) { DeleteDataFile(a); }},
    {"selectchannel", [](TAction& a) { a.host.SelectChannel(a.info); }},
    {"channelcondition", [](TAction& a) { a.host.SetChannelCondition(a.target, a.info); }, true},
    {"dllcall", [](TAction& a) { PluginCall(a, false); }, true},
    {"dllhook", [](TAction& a) { PluginCall(a, true); }, true},
    {"window", [](TAction& a) { a.host.WindowCommand(a.info); }},
    {"menu", [](TAction& a) { a.host.MenuCommand(a.info); }},
};

// Each word here, lowered, names a kActions entry, so "CTCPPing" finds "ctcpping". Aliases such as
// "pushtoopqueue" are not offered.
constexpr std::string_view kEditorActionWords[] = {
    "Print",      "Send",       "Raw",         "Join",      "Part",       "Quit",         "Mode",       "Nick",
    "Topic",      "Kick",       "Invite",      "Away",      "Action",     "CTCPPing",     "CTCPQuery",  "CTCPReply",
    "GiveOp",     "ShowBalloon", "Execute",    "ExecuteMinimize", "OpenURL", "PlaySound", "DllCall", "DllHook",
    "AddHeadLine", "AddTailLine", "DeleteFile", "SelectChannel", "ChannelCondition", "Window", "Menu",
};

const TActionWord* FindAction(std::string_view action) {
  std::string word = AsciiLowerText(action);
  // A linear search over the table; the first equal word wins.
  auto found = std::find_if(std::begin(kActions), std::end(kActions), [&](const TActionWord& a) { return a.word == word; });
  return found == std::end(kActions) ? nullptr : found;
}

}  // namespace

std::span<const std::string_view> EditorActionWords() { return kEditorActionWords; }

bool ActionUsesTarget(std::string_view action) {
  const TActionWord* found = FindAction(action);
  return found && found->uses_target;
}

// Compares the lowered word with the same aliases that kActions maps to these runners.
TInfoChoice InfoChoiceOf(std::string_view action) {
  std::string word = AsciiLowerText(action);
  if (word == "exec" || word == "execute" || word == "execmin" || word == "executeminimize")
    return TInfoChoice::Program;
  if (word == "sound" || word == "playsound") return TInfoChoice::Sound;
  if (word == "window" || word == "channelcondition" || word == "menu") return TInfoChoice::Words;
  return TInfoChoice::None;
}

std::span<const std::string_view> InfoWordsOf(std::string_view action) {
  static constexpr std::string_view kWindowWords[] = {"Show",       "Minimize",     "Maximize", "FlashTitle",
                                                      "BlinkTitle", "RestoreTitle", "Quit"};
  static constexpr std::string_view kConditionWords[] = {"Keyword", "NewTalk", "Update", "Normal"};
  std::string word = AsciiLowerText(action);
  if (word == "window") return kWindowWords;
  if (word == "channelcondition") return kConditionWords;
  // Every other word, menu included, gets an empty span.
  return {};
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The loop runs up to text.size() inclusive, so the last piece is always added. "a\r\nb" gives
  // "a" and "b", "a\n" gives "a" and "", and an empty text gives one empty string.
  for (size_t pos = 0; pos <= text.size(); ++pos) {
    if (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') continue;
    lines.emplace_back(text.substr(start, pos - start));
    // A CR directly followed by LF counts as one line end, not two.
    if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') ++pos;
    start = pos + 1;
  }
  return lines;
}

void RunMacroItem(const TMacroItem& item, bool from_menu, const TMacroContext& context, TMacroHost& host) {
  const TActionWord* found = FindAction(item.action);
  // An unknown word returns before anything is expanded.
  if (found == nullptr) return;
  // The target goes through ExpandVariables, so its values are flattened to one line; the text
  // goes through ExpandSubstitutions. Both are expanded once here and shared with the runner.
  TAction action{item, from_menu, context, host, ExpandVariables(item.target, context),
                 ExpandSubstitutions(item.info, true, context)};
  found->run(action);
}

}  // namespace zeph
