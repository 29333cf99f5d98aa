// Any bytes as servers.txt: each line is a server the first-start wizard
// and the server property sheet offer. Chosen, it must make a server entry
// with a usable port, and that entry must come back unchanged from a
// server tree file it is saved in (the writer drops NUL, so that check
// skips inputs that hold one).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/first_start.h"
#include "settings/ini_file.h"
#include "settings/ini_writer.h"
#include "settings/line_list.h"
#include "settings/tree_file.h"

using namespace zeph;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bool exact = bytes.find('\0') == std::string_view::npos;
  TLineList lines;
  lines.SetText(bytes);
  int pick = 0;
  for (const std::string& line : lines.Lines()) {
    TWizardChoice choice;
    choice.nick = "me";
    choice.host_text = line;
    choice.channels = {"#c"};
    TWorldConfig tree;
    tree.units.push_back(WizardServer(choice, [&pick] { return pick++ % 7; }));
    if (tree.units[0].port < 1 || tree.units[0].port > 65535) abort();
    TIniWriter writer;
    WriteWorldConfig(writer, tree);
    TIniFile ini;
    ini.LoadText(writer.Text());
    TWorldConfig back;
    ReadWorldConfig(ini, &back);
    if (exact && !(back == tree)) abort();
  }
  return 0;
}
