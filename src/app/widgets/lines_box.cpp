/*
 * Edits a list of strings as plain text, one entry per line. Reading back trims each line and
 * drops blank ones, so "  a \n\n b" gives {"a", "b"}.
 */
#include "app/widgets/lines_box.h"

#include <QPlainTextEdit>

#include "platform/qt/qt_text.h"

namespace zeph {

QPlainTextEdit* LinesBox(const std::vector<std::string>& lines, QWidget* parent) {
  QStringList text;
  for (const std::string& line : lines) text << ToQString(line);
  return new QPlainTextEdit(text.join(QLatin1Char('\n')), parent);
}

std::vector<std::string> LinesOf(const QPlainTextEdit* box) {
  std::vector<std::string> lines;
  for (const QString& line : box->toPlainText().split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines.push_back(FromQString(line.trimmed()));
  return lines;
}

}  // namespace zeph
