// A received line's tag section: every tag found must have a key, come
// back unescaped without its escapes' backslashes doubling anything, and a
// section over the bound must drop the whole line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/irc_message.h"

using namespace zeph;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  TIrcMessage message;
  message.Parse("@" + line);
  size_t blank = line.find(' ');
  size_t section = 1 + (blank == std::string::npos ? line.size() : blank + 1);
  if (message.oversized_tags != (section > TMessageTags::kMaxSection)) abort();
  if (message.oversized_tags && (!message.command.empty() || message.ParamCount() != 0)) abort();
  for (size_t i = 0; i < message.tags.Size(); ++i) {
    const TMessageTag& tag = message.tags[i];
    if (tag.key.empty() || tag.key.find_first_of("; =") != std::string::npos) abort();
    if (tag.value.size() > line.size()) abort();
    if (message.tags.Find(tag.key) == nullptr) abort();
  }
  // The same message takes a plain line afterwards with nothing left over.
  message.Parse("PING x");
  if (!message.tags.Empty() || message.oversized_tags || message.Param(0) != "x") abort();
  return 0;
}
