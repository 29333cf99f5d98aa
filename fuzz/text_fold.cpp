// Any text folded for search, as log lines from servers are: the origins
// rise, start and end on characters of the text, and every match found in
// the folded text maps back onto whole characters. The folding is stable:
// folding folded text changes nothing more. Line feeds fold to themselves
// and nothing else folds to one: a folded log has the log's lines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "display/log_search.h"
#include "display/text_fold.h"
#include "platform/sjis.h"

using namespace zeph;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TFoldOptions options{.match_case = (data[0] & 1) != 0, .kana = (data[0] & 2) != 0};
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::uint8_t> starts(text.size() + 1, 0);
  for (size_t pos = 0; pos < text.size(); pos += SjisCharLength(text, pos)) starts[pos] = 1;
  starts[text.size()] = 1;

  std::string folded;
  std::vector<std::uint32_t> origins;
  FoldText(text, options, folded, &origins);
  if (origins.size() != folded.size() + 1 || origins.back() != text.size()) abort();
  for (size_t i = 0; i < origins.size(); ++i) {
    if (!starts[origins[i]]) abort();
    if (i > 0 && origins[i] < origins[i - 1]) abort();
  }
  if (FoldedText(folded, options) != folded) abort();
  for (size_t i = 0; i < folded.size(); ++i)
    if ((folded[i] == '\n') != (text[origins[i]] == '\n')) abort();

  // The first few bytes as a word: each match is whole characters.
  std::vector<TTextRange> found;
  TFoldedMatcher matcher(options);
  matcher.FindAll(text, FoldWords({std::string(text.substr(0, std::min<size_t>(text.size(), 3)))}, options), found);
  for (const TTextRange& range : found)
    if (range.start >= range.end || !starts[range.start] || !starts[range.end]) abort();
  return 0;
}
