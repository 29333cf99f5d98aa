#include "app/widgets/text_prompt.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace zeph {
namespace {

// Room for the title bar's icon and buttons beside the caption.
constexpr int kTitleBarExtra = 140;
constexpr int kMinimumWidth = 360;
// The dialog's margins around its line box.
constexpr int kMargins = 40;

}  // namespace

std::unique_ptr<QInputDialog> MakeTextPrompt(QWidget* parent, const QString& title, const QString& label,
                                             const QString& text) {
  auto dialog = std::make_unique<QInputDialog>(parent);
  dialog->setWindowTitle(title);
  dialog->setLabelText(label);
  dialog->setTextValue(text);
  dialog->setCancelButtonText(QString::fromUtf8("キャンセル"));
  // The dialog's layout sets its size from its contents, so the line box
  // is what is widened.
  const int caption = QFontMetrics(dialog->font()).horizontalAdvance(title) + kTitleBarExtra;
  if (auto* line = dialog->findChild<QLineEdit*>()) line->setMinimumWidth(std::max(kMinimumWidth, caption) - kMargins);
  return dialog;
}

QString PromptText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok) {
  std::unique_ptr<QInputDialog> dialog = MakeTextPrompt(parent, title, label, text);
  *ok = dialog->exec() == QDialog::Accepted;
  return *ok ? dialog->textValue() : QString();
}

}  // namespace zeph
