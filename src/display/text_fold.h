#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Folding text for search, the way Japanese users type: full-width and
// half-width forms are one (ＡＢＣ = ABC, ｶﾞ = ガ, ｰ = ー), a kana followed
// by a voiced or semi-voiced mark is the combined kana, the duplicate NEC
// and IBM extension characters are one, ASCII letters are lowered unless
// case matters, and hiragana are katakana when kana do not matter. The
// folded text is Shift_JIS again, so folded texts compare byte for byte
// and a match is found at character starts only.
namespace zeph {

struct TFoldOptions {
  bool match_case = false;
  bool kana = false;  // hiragana matches katakana

  bool operator==(const TFoldOptions&) const = default;
};

// Folds text into out, reusing its storage. With origins, it receives for
// every folded byte the offset in text where that byte's character came
// from, plus text.size() at the end: a folded range [s, e) that starts and
// ends between folded characters came from [origins[s], origins[e]), which
// always starts and ends between characters of text.
void FoldText(std::string_view text, TFoldOptions options, std::string& out,
              std::vector<std::uint32_t>* origins = nullptr);
std::string FoldedText(std::string_view text, TFoldOptions options);

}  // namespace zeph
