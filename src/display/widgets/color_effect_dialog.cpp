/*
 * A modal dialog with two palette combo boxes, one for the text colour and one for the background
 * colour, plus OK and Cancel buttons that accept or reject the dialog. Each list starts with a
 * default row followed by the palette in index order, so Fore and Back subtract one from the
 * current row: -1 means the default and anything else is a palette index.
 */
#include "display/widgets/color_effect_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>

#include "display/palette.h"
#include "display/widgets/screen_look.h"
#include "platform/qt/qt_text.h"

namespace zeph {
namespace {

// "(デフォルト)", then the palette in order, each with a swatch of its
// colour; the row minus one is the palette index.
QComboBox* ColorList(QWidget* parent) {
  // The dialog is the list's parent, so the dialog deletes it.
  auto* list = new QComboBox(parent);
  list->addItem(QString::fromUtf8("(デフォルト)"));
  // Palette index `index` lands on row index + 1, behind the default row.
  for (int index = 0; index < kPaletteSize; ++index) {
    QPixmap swatch(16, 16);
    swatch.fill(ScreenColor(PaletteColor(index)));
    list->addItem(QIcon(swatch), ToQString(PaletteDisplayName(index)));
  }
  return list;
}

}  // namespace

TColorEffectDialog::TColorEffectDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("色効果の入力"));
  auto* form = new QFormLayout(this);
  fore_ = ColorList(this);
  back_ = ColorList(this);
  form->addRow(QString::fromUtf8("文字色(&T):"), fore_);
  form->addRow(QString::fromUtf8("背景色(&B):"), back_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Only the Cancel button's text is replaced; OK keeps Qt's own text.
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

// Row 0 (the default) gives -1, and row 3 gives palette index 2.
int TColorEffectDialog::Fore() const { return fore_->currentIndex() - 1; }

int TColorEffectDialog::Back() const { return back_->currentIndex() - 1; }

}  // namespace zeph
