#include "screenshots/scene.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>

namespace zeph::test {
namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

void SetSceneFolder(const std::filesystem::path& folder) { Folder() = folder; }

const std::filesystem::path& SceneFolder() { return Folder(); }

bool SaveScene(QWidget& widget, const std::string& name) {
  widget.show();
  QApplication::processEvents();
  std::filesystem::path path = SceneFolder() / (name + ".png");
  QPixmap picture = widget.grab();
  // On a screen of higher density the picture has the screen's pixels, not
  // the window's logical ones scaled up.
  if (const char* scale = std::getenv("ZEPH_EXPECT_SCALE")) {
    qreal ratio = std::atof(scale);
    EXPECT_EQ(widget.devicePixelRatioF(), ratio);
    EXPECT_EQ(picture.size(), widget.size() * ratio);
  }
  return picture.save(QString::fromStdString(path.string()), "PNG");
}

}  // namespace zeph::test
