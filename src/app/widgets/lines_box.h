#pragma once

#include <string>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace zeph {

// A plain text box that edits a list, one entry a line.
QPlainTextEdit* LinesBox(const std::vector<std::string>& lines, QWidget* parent);
// The box's lines, trimmed, empty ones dropped.
std::vector<std::string> LinesOf(const QPlainTextEdit* box);

}  // namespace zeph
