#pragma once

#include <QIcon>

namespace zeph {

// The program's icon from the hicolor PNGs shipped in its share/ folder
// (installed or in the build tree); the desktop theme's icon of the same
// name when those are missing.
QIcon ProgramIcon();

}  // namespace zeph
