/*
 * A push button that shows a swatch of a colour reached through the `target` callback, plus
 * helpers that copy the colour chooser's sixteen custom colours to and from packed integers. The
 * target is fetched anew on every refresh, choice and click, so one button follows whichever value
 * is current. A null target disables the button and paints the swatch in the button's own
 * background colour.
 */
#include "display/widgets/color_button.h"

#include <QColorDialog>
#include <QPixmap>

#include "display/widgets/screen_look.h"

namespace zeph {

TColorButton::TColorButton(std::function<std::uint32_t*()> target, std::function<void()> edited, QWidget* parent)
    : QPushButton(parent), target_(std::move(target)), edited_(std::move(edited)) {
  // Refresh sizes the swatch pixmap from iconSize, so the icon size has to be set before the
  // Refresh call at the end of the constructor.
  setIconSize(QSize(32, 14));
  connect(this, &QPushButton::clicked, this, &TColorButton::OpenChooser);
  Refresh();
}

void TColorButton::Refresh() {
  std::uint32_t* color = target_();
  setEnabled(color != nullptr);
  QPixmap swatch(iconSize());
  swatch.fill(color ? ScreenColor(*color) : palette().button().color());
  setIcon(swatch);
}

// Only the low 24 bits are stored, so any high byte in `color` is dropped.
void TColorButton::Choose(std::uint32_t color) {
  std::uint32_t* target = target_();
  if (!target) return;
  *target = color & 0xFFFFFF;
  // The swatch is updated before `edited_` runs, so the callback already sees the new look.
  Refresh();
  edited_();
}

void TColorButton::OpenChooser() {
  std::uint32_t* target = target_();
  if (!target) return;
  QColor chosen = QColorDialog::getColor(ScreenColor(*target), this);
  // getColor returns an invalid colour when the user cancels, which leaves the target unchanged.
  // Red goes in the low byte, green in the next and blue above them: red 0x12, green 0x34 and blue
  // 0x56 give 0x563412.
  if (chosen.isValid())
    Choose(static_cast<std::uint32_t>(chosen.red()) | (static_cast<std::uint32_t>(chosen.green()) << 8) |
           (static_cast<std::uint32_t>(chosen.blue()) << 16));
}

void SetCustomColors(const std::array<unsigned, 16>& colors) {
  for (size_t i = 0; i < colors.size(); ++i) QColorDialog::setCustomColor(static_cast<int>(i), ScreenColor(colors[i]));
}

std::array<unsigned, 16> CustomColors() {
  std::array<unsigned, 16> colors{};
  for (size_t i = 0; i < colors.size(); ++i) {
    const QColor color = QColorDialog::customColor(static_cast<int>(i));
    // The packing is the same as in OpenChooser, and alpha is ignored.
    colors[i] = static_cast<unsigned>(color.red()) | static_cast<unsigned>(color.green()) << 8 |
                static_cast<unsigned>(color.blue()) << 16;
  }
  return colors;
}

}  // namespace zeph
