#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "検索": finds a text in one log view, up or down, with or without case
// and wrapping; it stays open for the next find.
namespace zeph {

class TLogView;

// window.ini's [Find] Case, Ring and Kana.
struct TFindOptions {
  bool match_case = false;
  bool wrap = true;
  bool kana = false;  // hiragana and katakana match each other
};

class TLogFindDialog final : public QDialog {
  Q_OBJECT

 public:
  TLogFindDialog(TLogView& view, const TFindOptions& options, QWidget* parent = nullptr);

  TFindOptions Options() const;
  // "次を検索(&F)": selects the next match; false, and a note says so,
  // when there is none.
  bool FindNext();

  QLineEdit* TextBox() const { return text_; }
  QCheckBox* CaseBox() const { return case_; }
  QCheckBox* KanaBox() const { return kana_; }
  QCheckBox* WrapBox() const { return wrap_; }
  QRadioButton* UpButton() const { return up_; }
  QLabel* Note() const { return note_; }

 private:
  TLogView& view_;
  QLineEdit* text_;
  QCheckBox* case_;
  QCheckBox* kana_;
  QCheckBox* wrap_;
  QRadioButton* up_;
  QRadioButton* down_;
  QLabel* note_;
};

}  // namespace zeph
