/*
 * Checks how screen fonts are built from font specs and used in layout. Sizes are scaled through
 * the screen's dpi, and the spec's family gets a Japanese fallback face. Realised view settings
 * clamp out-of-range values but leave the settings unchanged. Laid-out lines widen italic pieces
 * and put pieces of different sizes on one baseline.
 */
#include "display/widgets/screen_fonts.h"

#include <gtest/gtest.h>

#include "display/line_builder.h"
#include "display/url_detector.h"
#include "display/view_realise.h"
#include "display/widgets/line_layout.h"
#include "display/widgets/screen_look.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

TEST(ScreenFontsTest, SizesGoThroughTheDpiAndTheJapaneseFaceComesNext) {
  struct Case {
    int size;
    int dpi;
    int pixels;
  } cases[] = {{100, 96, 13}, {105, 96, 14}, {90, 120, 15}, {100, 144, 20}};
  TFontSpec spec;
  spec.family = Sjis("ＭＳ Ｐゴシック");
  // Each expected pixel size equals size / 10 × dpi / 72. For example, 100 at 96 gives 13.33,
  // which becomes 13; 105 at 96 gives exactly 14; 90 at 120 gives 15; 100 at 144 gives 20.
  for (const Case& c : cases) {
    spec.size = c.size;
    EXPECT_EQ(ScreenFont(spec, c.dpi).pixelSize(), c.pixels) << c.size << "@" << c.dpi;
  }
  QFont font = ScreenFont(spec, 96);
  // The spec's family comes first, and the Japanese face follows it as a fallback.
  ASSERT_EQ(font.families().size(), 2);
  EXPECT_EQ(font.families()[0], QString::fromUtf8("ＭＳ Ｐゴシック"));
  EXPECT_EQ(font.families()[1], QStringLiteral("Noto Sans CJK JP"));
  // With no family, only the Japanese face is left. The three style flags are set together to
  // check that each one reaches the QFont.
  spec.family.clear();
  spec.bold = spec.italic = spec.underline = true;
  font = ScreenFont(spec, 96);
  EXPECT_EQ(font.families(), QStringList{QStringLiteral("Noto Sans CJK JP")});
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic() && font.underline());
  EXPECT_FALSE(font.kerning()) << "a text is as wide as its characters' advances";
}

TEST(ScreenFontsTest, OutOfRangeSettingsAreHeldWhenRealised) {
  TViewSettings settings;
  // Realising must not take these sizes as they are. -5 ends up at the 13 pixels that size 100
  // gives at 96 dpi, and 999999 is clamped to what size 2000 gives.
  settings.line_fonts[0].size = -5;
  settings.line_fonts[1].size = 999999;
  settings.line_fonts[2].color = 0xFF00FF00;  // a high byte means nothing on screen
  auto look = ApplyViewSettings(settings, {}, false, 96);
  EXPECT_EQ(look->Fonts().At(TLogStyle::kLineSlot + 0).Font().pixelSize(), 13);
  EXPECT_EQ(look->Fonts().At(TLogStyle::kLineSlot + 1).Font().pixelSize(), FontPixelHeight(2000, 96));
  // Only the low 24 bits of the color survive realising.
  EXPECT_EQ(look->Style().Font(TLogStyle::kLineSlot + 2).color, 0x0000FF00u);
  EXPECT_EQ(settings.line_fonts[0].size, -5) << "the settings themselves keep what was read";
}

TEST(ScreenFontsTest, ItalicPiecesMakeRoomForTheirOverhang) {
  TViewSettings settings;
  settings.line_fonts[0].italic = true;
  auto look = ApplyViewSettings(settings, {}, false, 96);
  TLineBuilder builder(TUrlDetector::Shared(), nullptr);
  TLogLineSource source;
  source.body = Sjis("斜体のテキスト");
  TLogLine line = builder.Build(source, false);
  TLineLayout layout;
  // The body becomes one line, laid out with the first line slot set to italic.
  LayoutLine(line, look->Style(), look->Fonts(), 1000, 7, 0, layout);
  ASSERT_EQ(layout.pieces.size(), 1u);
  float measured = 0;
  for (float advance : layout.advance) measured += advance;
  const TLayoutPiece& piece = layout.pieces[0];
  // The piece is wider than the sum of its character advances by 0.414214 times its slot's font
  // height, which is the room left for the overhang.
  EXPECT_NEAR(piece.width - measured, 0.414214 * look->Fonts().At(piece.slot).Height(), 0.01);
}

// A small time and nick in front of a large text sit on its baseline.
TEST(ScreenFontsTest, PiecesOfDifferentSizesShareTheRowsBaseline) {
  TViewSettings settings;
  // A time font at 80 and a body font at 240 give the time piece a smaller ascent than the text
  // piece.
  settings.time_font.size = 80;
  settings.line_fonts[0].size = 240;
  auto look = ApplyViewSettings(settings, {}, false, 96);
  TLineBuilder builder(TUrlDetector::Shared(), nullptr);
  TLogLineSource source;
  source.time = "12:34 ";
  source.body = Sjis("大きな文字");
  TLineLayout layout;
  LayoutLine(builder.Build(source, false), look->Style(), look->Fonts(), 1000, 7, 0, layout);
  ASSERT_EQ(layout.rows.size(), 1u);
  ASSERT_GE(layout.pieces.size(), 2u);
  const TLayoutRow& row = layout.rows[0];
  const TLayoutPiece& time = layout.pieces[0];
  const TLayoutPiece& text = layout.pieces.back();
  ASSERT_LT(time.ascent, text.ascent);
  EXPECT_EQ(row.ascent, text.ascent);  // the baseline of the tallest
  // The row must reach down to the time piece's descent below the shared baseline and also hold
  // the whole text piece.
  EXPECT_GE(row.height, row.ascent + (time.height - time.ascent));
  EXPECT_GE(row.height, text.height);
}

}  // namespace
}  // namespace zeph
