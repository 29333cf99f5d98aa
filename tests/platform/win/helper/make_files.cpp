// A program for the shell tests: makes an empty file in the working folder
// for each of its arguments, read as the wide command line splits.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int main() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; words && i < count; ++i) {
    if (FILE* file = _wfopen(words[i], L"wb")) fclose(file);
  }
  return 0;
}
