/*
 * Splits a parameter string into words at spaces and tabs outside double quotes; the quotes
 * themselves are dropped.
 */
#include "platform/shell.h"

namespace zeph {

std::vector<std::string> SplitArguments(std::string_view parameters) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (char c : parameters) {
    // A quote also starts a word: `say "hi there"x` gives say and hi therex, and `""` alone gives
    // one empty word.
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace zeph
