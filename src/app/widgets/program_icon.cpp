/*
 * Builds the program icon from every hicolor PNG size found under the share folder. If none of
 * those files exists, it falls back to the theme icon named kName.
 */
#include "app/widgets/program_icon.h"

#include <QFileInfo>
#include <QString>

#include "platform/program_folder.h"

namespace zeph {

QIcon ProgramIcon() {
  static const QString kName = QStringLiteral("org.zephlora.Zephlora");
  QString hicolor = QString::fromStdString((ProgramShareFolder() / "icons" / "hicolor").string());
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(hicolor).arg(size).arg(kName);
    if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
  }
  // An icon with no file added is null, and that is what triggers the theme lookup.
  return icon.isNull() ? QIcon::fromTheme(kName) : icon;
}

}  // namespace zeph
