#pragma once

#include <QUrl>

#include "platform/shell.h"

// The shell of the window program: programs through QProcess (detached,
// with an argument list, never a command interpreter), documents and URLs
// through the desktop services.
namespace zeph {

// A URL as the desktop gets it: characters a URL may not hold as they are
// (a quote, "|", "<", a "%" without two hex digits...) are escaped rather
// than making the whole URL invalid.
QUrl DesktopUrl(const std::string& url);

class TQtShell final : public TShell {
 public:
  bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, bool minimized) override;
  bool OpenDocument(const std::filesystem::path& file) override;
  bool OpenUrl(const std::string& url) override;
};

}  // namespace zeph
