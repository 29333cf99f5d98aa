// The popup menu editor's items, any bytes in any field, as the editor
// saves them to popupmenu.lcf: reading the file back must give the same
// items, one per item written, with only the bytes the format cannot hold
// changed, and writing those again the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "field_reader.h"
#include "macro/popup_menu.h"

using namespace zeph;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFieldReader input(data, size);
  std::vector<TPopupItem> items;
  while (!input.Empty()) {
    TPopupItem item;
    item.level = input.Number();
    item.caption = input.Text();
    item.action = input.Text();
    item.target = input.Text();
    item.info = input.Text();
    items.push_back(std::move(item));
  }
  std::string written = PopupMenuText(items);
  std::vector<TPopupItem> back = ParsePopupMenu(written);
  if (back.size() != items.size()) abort();
  for (size_t i = 0; i < items.size(); ++i) {
    const TPopupItem& item = items[i];
    TPopupItem expected{item.level, fuzz::AsWritten(item.caption), fuzz::AsWritten(item.action),
                        fuzz::AsWritten(item.target), fuzz::AsWritten(item.info)};
    if (!(back[i] == expected)) abort();
  }
  if (PopupMenuText(back) != written) abort();
  return 0;
}
