// A dark desktop palette under the panes whose colours the view settings
// give: every role drawn over a pane's background stays readable on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QTreeView>
#include <cmath>

#include "display/widgets/screen_look.h"

namespace zeph {
namespace {

// Relative luminance: each sRGB channel is linearised (divided by 12.92 below the 0.03928 knee,
// raised to the power 2.4 above it), then the channels are weighted with green counting most;
// black gives 0 and white 1.
double Luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours (1 to 21); a colour with alpha is
// taken as blended over the background.
double Contrast(QColor front, const QColor& back) {
  // Only a translucent front colour is blended, channel by channel in the 0 to 1 range, so alpha
  // 0.5 over black halves each channel before luminance is taken.
  if (front.alphaF() < 1.0) {
    double a = front.alphaF();
    front = QColor::fromRgbF(front.redF() * a + back.redF() * (1 - a), front.greenF() * a + back.greenF() * (1 - a),
                             front.blueF() * a + back.blueF() * (1 - a));
  }
  // The lighter luminance always goes on top, so the ratio is at least 1 in either argument order;
  // white on black gives (1 + 0.05) / (0 + 0.05) = 21.
  double l1 = Luminance(front), l2 = Luminance(back);
  return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// Every colour group gets the same dark backgrounds and light text, so a pane that takes its base
// from the look but leaves a text role to the desktop mixes the two.
QPalette DarkPalette() {
  QPalette dark;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    dark.setColor(group, QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(group, QPalette::Base, QColor(0x18, 0x18, 0x18));
    dark.setColor(group, QPalette::AlternateBase, QColor(0x28, 0x28, 0x28));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      dark.setColor(group, role, QColor(0xee, 0xee, 0xee));
    dark.setColor(group, QPalette::PlaceholderText, QColor(0xaa, 0xaa, 0xaa));
  }
  return dark;
}

TEST(DarkPaletteTest, PanesStayReadableUnderADarkDesktop) {
  // The application palette is global, so it is saved here and put back at the end; the panes are
  // built after it is set, so they start from the dark roles before the look is applied.
  QPalette before = QApplication::palette();
  QApplication::setPalette(DarkPalette());
  auto look = DefaultScreenLook();
  QTreeView tree;
  QListView members;
  QLineEdit input;
  ApplyTreeLook(tree, *look);
  ApplyListLook(members, *look);
  ApplyEditLook(input, *look);
  for (QWidget* pane : {static_cast<QWidget*>(&tree), static_cast<QWidget*>(&members), static_cast<QWidget*>(&input)}) {
    const QPalette& p = pane->palette();
    // Only the Active and Inactive groups are held to the 2.5 ratio; Disabled is not checked.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      QColor base = p.color(group, QPalette::Base);
      // The alternate base must equal Base, so the contrast checks against Base also hold for
      // alternating rows.
      EXPECT_EQ(p.color(group, QPalette::AlternateBase), base);
      for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::PlaceholderText})
        EXPECT_GE(Contrast(p.color(group, role), base), 2.5) << pane->metaObject()->className() << " role " << role;
    }
  }
  // Putting the palette back keeps the dark roles out of later tests in the same process; EXPECT
  // failures do not return early, so this line always runs.
  QApplication::setPalette(before);
}

}  // namespace
}  // namespace zeph
