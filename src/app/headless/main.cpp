// zephlora-headless: `zephlora-headless [--verbose] [USER=profile] [SERVER=name ...]`.
// The profile without any window and without Qt, on the platform layer's
// own event loop: connections, auto-join, reconnection, CTCP, macros and
// log files work; Ctrl+C (SIGINT, SIGTERM) quits cleanly.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/headless_run.h"
#include "app/program_options.h"
#include "app/startup_arguments.h"
#include "platform/net.h"
#include "platform/program_arguments.h"
#include "platform/poll_loop.h"

int main(int argc, char** argv) {
  zeph::TProgramOptions options = zeph::ReadProgramOptions(zeph::ProgramArguments(argc, argv));
  if (std::optional<int> code = zeph::AnswerPrintingOptions(options)) return *code;
  if (!zeph::net::InitSocketLibrary()) {
    std::fprintf(stderr, "%s\n", "Windowsソケットの初期化に失敗しました");
    return 1;
  }
  zeph::TStartupArguments arguments = zeph::ParseStartupArguments(options.command_line);
  std::optional<zeph::TAppFolders> folders = zeph::OpenAppFolders(arguments);
  if (!folders) return 1;
  if (!options.links.empty()) std::fprintf(stderr, "zephlora: links open only with the window\n");

  zeph::TPollLoop loop(zeph::TPollLoop::Clock::Real);
  zeph::TApplication app(loop, *folders);
  app.LoadAllSettings();
  return zeph::RunHeadless(app, loop, options.verbose, zeph::ServerNamesFromCommandLine(arguments), [&loop] {
    loop.Run();
    return 0;
  }, [&loop] { loop.Quit(); });
}
