// The colour effect dialog offers "(デフォルト)" and the palette in order
// for both colours and gives back the palette indexes chosen.
#include <gtest/gtest.h>

#include <QComboBox>

#include "display/decoration_tags.h"
#include "display/widgets/color_effect_dialog.h"

namespace zeph {
namespace {

TEST(ColorEffectDialogTest, ListsThePaletteAfterTheDefaultAndGivesItsIndexes) {
  TColorEffectDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("色効果の入力"));
  for (QComboBox* list : {&dialog.ForeList(), &dialog.BackList()}) {
    ASSERT_EQ(list->count(), 17);
    EXPECT_EQ(list->itemText(0), QString::fromUtf8("(デフォルト)"));
    EXPECT_EQ(list->itemText(1), QString::fromUtf8("白"));
    EXPECT_EQ(list->itemText(16), QString::fromUtf8("銀"));
    EXPECT_FALSE(list->itemIcon(5).isNull()) << "a swatch of its colour";
  }
  EXPECT_EQ(MakeColorTag(dialog.Fore(), dialog.Back()), "<color>");
  dialog.ForeList().setCurrentIndex(5);
  EXPECT_EQ(MakeColorTag(dialog.Fore(), dialog.Back()), "<color red>");
  dialog.BackList().setCurrentIndex(3);
  EXPECT_EQ(MakeColorTag(dialog.Fore(), dialog.Back()), "<color red,navy>");
}

}  // namespace
}  // namespace zeph
