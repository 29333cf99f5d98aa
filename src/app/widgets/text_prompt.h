#pragma once

#include <QInputDialog>
#include <memory>

// The one-line questions of the commands ("トピックを入力してください", ...):
// the dialog is wide enough to show its whole caption, which names the
// channel or nick asked about.
namespace zeph {

std::unique_ptr<QInputDialog> MakeTextPrompt(QWidget* parent, const QString& title, const QString& label,
                                             const QString& text);
// Runs the prompt; *ok says whether it was accepted.
QString PromptText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok);

}  // namespace zeph
