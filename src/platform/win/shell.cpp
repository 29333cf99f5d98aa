/*
 * Starts programs and opens documents or web addresses through the Windows shell. StartProgram
 * builds one wide command line from the program and its UTF-8 arguments, quoting each through
 * AppendQuoted so the child's C runtime splits it back into the same words. It then launches the
 * program detached, minimized without focus on request. OpenDocument and OpenUrl both go through
 * ShellOpen.
 */
#include "platform/shell.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/file_names.h"

// Texts arrive in UTF-8, the form file names take on every platform.
namespace zeph {
namespace {

std::wstring Wide(const std::string& utf8) { return PathFromUtf8(utf8).wstring(); }

// One argument quoted as the C runtime splits a command line: backslashes
// double only before a quote, so the program sees the text unchanged.
void AppendQuoted(const std::wstring& argument, std::wstring* line) {
  if (!line->empty()) line->push_back(L' ');
  // An empty argument is still quoted, so it survives as an empty word.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    *line += argument;
    return;
  }
  line->push_back(L'"');
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // A run of n backslashes stays n before an ordinary character, but before a quote it becomes
    // 2n + 1, the extra one escaping the quote.
    line->append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line->push_back(c);
  }
  // Trailing backslashes are doubled so the closing quote is not read as escaped.
  line->append(backslashes * 2, L'\\');
  line->push_back(L'"');
}

bool ShellOpen(const std::wstring& what) {
  auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", what.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW signals success with a value above 32.
  return result > 32;
}

}  // namespace

bool TShell::StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, bool minimized) {
  if (program.empty()) return false;
  std::wstring line;
  AppendQuoted(program.wstring(), &line);
  for (const std::string& argument : arguments) AppendQuoted(Wide(argument), &line);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (minimized) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return false;
  // Both handles are closed at once; the started process is not waited on.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool TShell::OpenDocument(const std::filesystem::path& file) { return ShellOpen(file.wstring()); }

bool TShell::OpenUrl(const std::string& url) { return ShellOpen(Wide(url)); }

TShell& DefaultShell() {
  static TShell shell;
  return shell;
}

}  // namespace zeph
