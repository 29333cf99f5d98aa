#include "platform/program_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/file_names.h"

namespace zeph {

// The wide command line, split as the C runtime splits it.
std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) arguments.push_back(Utf8FromPath(words[i]));
  LocalFree(words);
  return arguments;
}

}  // namespace zeph
