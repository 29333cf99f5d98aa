#include "display/text_fold.h"

#include <gtest/gtest.h>

#include "display/log_search.h"
#include "platform/cp932.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

constexpr TFoldOptions kPlain{};
constexpr TFoldOptions kCase{.match_case = true};
constexpr TFoldOptions kKana{.kana = true};

// Texts as the logs hold them: UTF-8 literals made Shift_JIS, or raw codes.
std::string S(const char* utf8) { return Sjis(utf8); }

TEST(TextFoldTest, FoldCases) {
  struct Case {
    std::string a, b;
    TFoldOptions options;
    bool same;
  } cases[] = {
      // Widths, ASCII case, digits and the ideographic space.
      {S("ＡＢＣ"), "abc", kPlain, true},
      {S("ＡＢＣ"), "ABC", kCase, true},
      {S("ＡＢＣ"), "abc", kCase, false},
      {S("Ｈｅｌｌｏ　Ｗｏｒｌｄ１２３！"), "hello world123!", kPlain, true},
      {S("ＩＲＣで会おう"), S("ircで会おう"), kPlain, true},
      // Half-width katakana, the voiced and semi-voiced marks combined.
      {S("ｶﾞ"), S("ガ"), kPlain, true},
      {S("ﾊﾟﾋﾞｳﾞ"), S("パビヴ"), kPlain, true},
      {S("う゛"), S("ヴ"), kCase, true},  // no hiragana ゔ in the code page
      {S("カ゛"), S("ガ"), kPlain, true},
      {S("ｶﾟ"), S("カ゜"), kPlain, true},  // no such kana: the mark stays
      {S("ｶ"), S("ガ"), kPlain, false},
      // Small kana stay small; the long vowel mark is one in both widths.
      {S("ｯｧｮ"), S("ッァョ"), kPlain, true},
      {S("ｯ"), S("ツ"), kPlain, false},
      {S("ﾗｰﾒﾝ"), S("ラーメン"), kPlain, true},
      {S("｢ｺﾝﾆﾁﾊ｣､｡･"), S("「コンニチハ」、。・"), kPlain, true},
      // Kana only when they do not matter.
      {S("てすと"), S("テスト"), kPlain, false},
      {S("てすと"), S("テスト"), kKana, true},
      {S("がっこう"), S("ｶﾞｯｺｳ"), kKana, true},
      {S("ゞ"), S("ヾ"), kKana, true},
      {S("は゜"), S("パ"), kKana, true},
      {S("ん"), S("ン"), kKana, true},
      {S("ゐ"), S("ヰ"), kKana, true},
      // The wave dash family is one code in Shift_JIS, and no tilde.
      {S("〜"), S("～"), kPlain, true},
      {S("〜"), "~", kPlain, false},
      // NEC and IBM extension duplicates: Ⅰ, ¬, ∵ and a kanji.
      {"\x87\x54", "\xFA\x4A", kPlain, true},
      {"\x81\xCA", "\xFA\x54", kPlain, true},
      {"\x81\xE6", "\xFA\x5B", kPlain, true},
      {"\xED\x40", "\xFA\x5C", kPlain, true},
      {S("①"), "1", kPlain, false},
      // A trail byte that looks like a letter is no letter.
      {S("ア"), "\x83" "a", kPlain, false},
      // A code without a character is itself, never the geta mark.
      {"\x85\x40", S("〓"), kPlain, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldedText(c.a, c.options) == FoldedText(c.b, c.options), c.same)
        << cp932::ToUtf8(c.a) << " / " << cp932::ToUtf8(c.b) << " case " << c.options.match_case << " kana "
        << c.options.kana;
  }
}

// The kanji of the two JIS levels are their own fold, which lets a search
// read most of a Japanese text without a look-up: code page 932 has no
// second code for any of them.
TEST(TextFoldTest, KanjiLevelsHaveNoDuplicates) {
  for (int lead = 0x88; lead <= 0xEA; lead = lead == 0x9F ? 0xE0 : lead + 1) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      size_t pos = 0;
      const char32_t c = cp932::DecodeChar(code, &pos);
      std::string back;
      if (c != cp932::kGeta) ASSERT_TRUE(cp932::EncodeChar(c, &back) && back == code) << std::hex << lead << trail;
    }
  }
}

// Matches are the bytes of the text as it is, whole characters only.
TEST(TextFoldTest, MatchesAreRangesOfTheOriginalBytes) {
  struct Case {
    std::string text;
    std::string word;
    TFoldOptions options;
    std::vector<TTextRange> expected;
  } cases[] = {
      {S("ﾗｰﾒﾝとラーメン"), S("らーめん"), kKana, {{0, 4}, {6, 14}}},
      {S("ｶﾞｲﾄﾞ"), S("ガイ"), kPlain, {{0, 3}}},
      {S("ｶﾞｲﾄﾞ"), S("イド"), kPlain, {{2, 5}}},
      {S("ｶﾞｲﾄﾞ"), S("ト"), kPlain, {}},
      {S("アA"), "a", kPlain, {{2, 3}}},
      {S("ＡaＡ"), S("ａ"), kPlain, {{0, 2}, {2, 3}, {3, 5}}},
      {S("x　y"), "x y", kPlain, {{0, 4}}},
  };
  for (const Case& c : cases) {
    TFoldedMatcher matcher(c.options);
    std::vector<TTextRange> found;
    matcher.FindAll(c.text, FoldWords({c.word}, c.options), found);
    EXPECT_EQ(found, c.expected) << cp932::ToUtf8(c.text) << " / " << cp932::ToUtf8(c.word);
  }
}

}  // namespace
}  // namespace zeph
