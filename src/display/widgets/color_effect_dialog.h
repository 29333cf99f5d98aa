#pragma once

#include <QDialog>

class QComboBox;

// "色効果の入力": a foreground and a background colour of the palette for
// the colour tag the input line receives.
namespace zeph {

class TColorEffectDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TColorEffectDialog(QWidget* parent = nullptr);

  // Palette indexes, -1 for "(デフォルト)".
  int Fore() const;
  int Back() const;

  QComboBox& ForeList() { return *fore_; }
  QComboBox& BackList() { return *back_; }

 private:
  QComboBox* fore_;
  QComboBox* back_;
};

}  // namespace zeph
