/*
 * Carries out what a unit's macros ask of the world outside the engine: facts about the unit's
 * nick, groups, channels and away state, output to its logs, sounds, balloons, and starting
 * programs or browsers through the shell that TMacros holds. Exec and openurl share one path:
 * ParseProgramLine splits the text, BrowserUrl decides whether a URL may be opened and in what
 * form, and OpenBrowserUrl follows the user's choice of browser. Actions that may close windows,
 * units or channels are handed to TMacros::RunAfterEvent instead of running at once.
 */
#include "macro/unit_macro_host.h"

#include <algorithm>

#include "display/url_detector.h"
#include "engine/channel.h"
#include "engine/unit.h"
#include "engine/world.h"
#include "macro/keyword_case.h"
#include "macro/macros.h"
#include "platform/cp932.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "protocol/command_line.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

// Limits that CutSjis applies to the balloon title and text, counted in bytes of the text as given
// rather than in characters.
constexpr size_t kBalloonTitleBytes = 63;
constexpr size_t kBalloonTextBytes = 255;
constexpr int kMacroBalloonMs = 1000;

bool IsWebUrl(std::string_view url) {
  return StartsWithKeyword(url, "http://") || StartsWithKeyword(url, "https://") ||
         StartsWithKeyword(url, "ftp://");
}

// Each byte outside 0x21 through 0x7F becomes "%" and two lower-case hex digits: a space gives
// "%20" and a byte 0x82 gives "%82", while 0x7F itself is kept.
std::string EscapeUrlBytes(std::string_view url) {
  std::string escaped;
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    escaped += byte < 0x21 || byte > 0x7F ? StringPrintf("%%%02x", byte) : std::string(1, c);
  }
  return escaped;
}

}  // namespace

TProgramLine ParseProgramLine(std::string_view command_line) {
  // Without a leading quote the whole text is the program: notepad a.txt gives the program
  // "notepad a.txt" and no parameters.
  if (command_line.empty() || command_line.front() != '"') return {std::string(command_line), {}};
  size_t close = command_line.find('"', 1);
  // An unclosed quote leaves the program empty, so Execute does nothing with such a line.
  if (close == std::string_view::npos) return {{}, std::string(command_line.substr(1))};
  std::string_view rest = command_line.substr(close + 1);
  // Only spaces and tabs after the closing quote are dropped: "a b.exe"  -x gives the program a
  // b.exe and the parameters -x.
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  return {std::string(command_line.substr(1, close - 1)), std::string(rest)};
}

std::optional<std::string> BrowserUrl(std::string_view url, std::string_view encoding_name) {
  // Only what the log would show as a link is opened; anything else (a
  // file, a program, another scheme) could do more than show a page.
  if (!TUrlDetector::Shared().StartsWithUrl(url)) return std::nullopt;
  std::string link(url);
  if (link.starts_with("ttp")) link.insert(0, 1, 'h');
  if (!IsWebUrl(link)) return std::nullopt;
  std::string name = AsciiLowerText(encoding_name);
  // The conversion comes before escaping, so the converted multi-byte sequences come out as %xx.
  if (name == "utf-8" || name == "utf8") link = cp932::ToUtf8(link);
  return EscapeUrlBytes(link);
}

void OpenBrowserUrl(TShell& shell, const TPreferences& prefs, const std::string& url) {
  // Only method 2 with an application set starts a program, which gets the URL as its single
  // argument and no working folder. Any other value, or an empty application, goes to the shell.
  if (prefs.URLOpenMethod == 2 && !prefs.URLOpenApplication.empty()) {
    TProgramLine browser = ParseProgramLine(prefs.URLOpenApplication);
    shell.StartProgram(PathFromSjis(WithSlashes(browser.program)), {url}, {}, false);
  } else {
    shell.OpenUrl(url);
  }
}

bool TUnitMacroHost::IsSelfUser(std::string_view nick, std::string_view user, std::string_view host) const {
  return zeph::IsSelfUser(unit_.Prefs(), unit_.Nick(), nick, user, host);
}

bool TUnitMacroHost::IsGroupMember(int group, std::string_view nick, std::string_view user,
                                   std::string_view host) const {
  return zeph::IsGroupMember(unit_.Prefs(), group, nick, user, host);
}

bool TUnitMacroHost::IsOperator(std::string_view channel, std::string_view nick) const {
  TChannel* target = unit_.FindChannel(channel);
  // Returns false both for a channel the unit does not have and for a nick that is not among its
  // members.
  if (target == nullptr) return false;
  const TMember* member = target->Members().FindMember(nick);
  return member && member->is_operator;
}

bool TUnitMacroHost::IsAway() const { return unit_.IsAway(); }

std::string TUnitMacroHost::ActiveChannelName() const {
  const TChannel* target = unit_.LastSelectedTarget();
  return target ? target->Name() : std::string();
}

std::string TUnitMacroHost::SelectedText() const { return macros_.Window().SelectedText(); }

std::string TUnitMacroHost::LocalAddress() const { return unit_.OwnAddressText(); }

std::vector<std::string> TUnitMacroHost::MacroFileNames() const { return unit_.Config().macro_files; }

void TUnitMacroHost::RemoveMacroFile(const std::string& name) {
  std::vector<std::string>& names = unit_.Config().macro_files;
  auto found = std::find(names.begin(), names.end(), name);
  // Only the first matching name is removed, and the tree is saved only when a name was removed.
  if (found == names.end()) return;
  names.erase(found);
  unit_.World().RequestSaveTree();
}

void TUnitMacroHost::PrintMacroOutput(const std::string& target, const std::string& text) {
  // A target the unit does not know falls back to the unit's own log.
  if (TChannel* channel = unit_.FindTarget(target)) {
    unit_.PrintToChannel(*channel, TMessageKind::MacroOutput, std::string(), text);
  } else {
    unit_.PrintToUnit(TMessageKind::MacroOutput, std::string(), text);
  }
}

void TUnitMacroHost::Execute(const std::string& command_line, bool minimized) {
  TProgramLine line = ParseProgramLine(command_line);
  if (line.program.empty()) return;
  TShell& shell = macros_.Shell();
  // A web address opens in the browser under the same rule as openurl.
  if (std::optional<std::string> url = BrowserUrl(line.program, "utf-8")) {
    shell.OpenUrl(*url);
    return;
  }
  fs::path program = PathFromSjis(WithSlashes(line.program));
  std::error_code error;
  // Documents open with the application the desktop gives them.
  if (fs::exists(program, error) && !IsExecutableFile(program)) {
    shell.OpenDocument(program);
    return;
  }
  std::vector<std::string> arguments;
  for (const std::string& word : SplitArguments(line.parameters)) arguments.push_back(cp932::ToUtf8(word));
  // The program starts in its own folder, with each parameter converted by cp932::ToUtf8.
  shell.StartProgram(program, arguments, program.parent_path(), minimized);
}

void TUnitMacroHost::OpenUrl(const std::string& url, const std::string& encoding_name) {
  if (std::optional<std::string> link = BrowserUrl(url, encoding_name))
    OpenBrowserUrl(macros_.Shell(), unit_.Prefs(), *link);
}

// A line of an event macro (or of a plug-in it called) may answer each line
// of a flood; one the user chose from a menu is the user's own. Commands
// that could close the unit run after the event, so it outlives the line.
void TUnitMacroHost::SendCommandLine(const std::string& text, bool from_menu) {
  if (from_menu) {
    ExecuteCommandLine(unit_, text, false);
    return;
  }
  // The guard lives only for this call, so only automatic lines run under it and with the true
  // flag.
  TUnit::TMacroSending automatic(unit_);
  ExecuteCommandLine(unit_, text, true);
}

void TUnitMacroHost::QueueOp(const std::string& channel, const std::string& nick) {
  if (TChannel* target = unit_.FindChannel(channel)) unit_.PushToOpQueue(*target, nick);
}

void TUnitMacroHost::PlaySoundFile(const std::string& file) {
  if (file.empty() || unit_.IsClosing() || (unit_.Prefs().MuteOnAway && unit_.IsAway())) return;
  // A name with no slash (backslashes are counted once WithSlashes has turned them) is looked up
  // in the sound folder. The joined path is then converted back to the same encoding a given path
  // has.
  bool bare = WithSlashes(file).find('/') == std::string::npos;
  std::string path = bare ? cp932::FromUtf8(Utf8FromPath(macros_.Folders().sound / PathFromUtf8(cp932::ToUtf8(file)))) : file;
  unit_.World().Sound().PlaySound(path);
}

void TUnitMacroHost::SelectChannel(const std::string& name) {
  unit_.World().Select(&unit_, unit_.FindTarget(name));
}

void TUnitMacroHost::SetChannelCondition(const std::string& channel, const std::string& word) {
  unit_.World().SetMark(unit_, channel, AsciiLowerText(word));
}

// Window words and commands may close windows, units or channels: they run
// once the event that asked for them has been handled.
void TUnitMacroHost::WindowCommand(const std::string& word) {
  // The word is lower-cased when it is captured by value, so the queued call does not refer to the
  // macro's string.
  macros_.RunAfterEvent(unit_, [word = AsciiLowerText(word)](TMacros& macros, TUnit&) {
    macros.Window().WindowCommand(word);
  });
}

void TUnitMacroHost::MenuCommand(const std::string& name) {
  // An unknown name is dropped now rather than queued.
  if (!macros_.Commands().IsCommand(name)) return;
  macros_.RunAfterEvent(unit_, [name](TMacros& macros, TUnit& unit) { macros.Commands().RunCommand(unit, name); });
}

// A macro's balloon is a short notice; with neither title nor text it
// takes the balloon away.
void TUnitMacroHost::ShowBalloon(const std::string& title, const std::string& text) {
  TTitleView& view = unit_.World().TitleView();
  if (title.empty() && text.empty()) {
    view.HideBalloon();
    return;
  }
  view.ShowBalloon(std::string(CutSjis(title, kBalloonTitleBytes)), std::string(CutSjis(text, kBalloonTextBytes)),
                   kMacroBalloonMs, TLinkKey());
}

}  // namespace zeph
