// The macro editor's items, any bytes in any field and any numbers, as the
// editor saves them to a macro file: reading the file back must give the
// same items, one per item written, with only the bytes the format cannot
// hold changed, and writing those again the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "field_reader.h"
#include "macro/macro_file.h"

using namespace zeph;

namespace {

TMacroItem AsWritten(const TMacroItem& item) {
  TMacroItem written = item;
  for (std::string* text : {&written.user_pattern, &written.command_pattern, &written.channel_pattern,
                            &written.message_pattern, &written.action, &written.target, &written.info})
    *text = fuzz::AsWritten(*text);
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFieldReader input(data, size);
  std::vector<TMacroItem> items;
  while (!input.Empty()) {
    TMacroItem item;
    item.disabled = input.Flag();
    item.user_pattern = input.Text();
    item.command_pattern = input.Text();
    item.channel_pattern = input.Text();
    item.message_pattern = input.Text();
    item.self_condition = input.Number();
    item.sender_condition = input.Number();
    item.action = input.Text();
    item.target = input.Text();
    item.info = input.Text();
    item.stop = input.Flag();
    items.push_back(std::move(item));
  }
  std::string written = MacroFileText(items);
  std::vector<TMacroItem> back = ParseMacroFile(written);
  if (back.size() != items.size()) abort();
  for (size_t i = 0; i < items.size(); ++i) {
    if (!(back[i] == AsWritten(items[i]))) abort();
  }
  if (MacroFileText(back) != written) abort();
  return 0;
}
