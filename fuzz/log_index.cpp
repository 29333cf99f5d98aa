// An index file as the disk gives it back, broken or not: what reads as an
// index has its blocks in order within the log and the copy, so that every
// range a search reads is whole, and it writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "display/log_index.h"

using namespace zeph;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<TLogIndex> index = ParseLogIndex(bytes);
  if (!index) return 0;
  if (LogIndexBytes(*index) != bytes) abort();
  for (size_t i = 0; i < index->blocks.size(); ++i) {
    const TLogIndexBlock& block = index->blocks[i];
    if (index->EndOf(i + 1) <= block.offset || index->EndOf(i + 1) > index->size) abort();
    if (index->FoldedEndOf(i + 1) <= block.folded_offset || index->FoldedEndOf(i + 1) > index->folded_size) abort();
  }
  return 0;
}
