// Zephlora: `zephlora [--headless] [--verbose] [USER=profile] [SERVER=name ...]`.
// With a display the main window opens; headless (asked for, or without a
// display) the profile runs without any window: connections, auto-join,
// reconnection, CTCP and log files work; SIGINT and SIGTERM quit cleanly.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/headless_run.h"
#include "app/program_options.h"
#include "app/startup_arguments.h"
#include "app/widgets/desktop.h"
#include "platform/net.h"
#include "platform/program_arguments.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/single_instance.h"

namespace zeph {
namespace {

int Run(int argc, char** argv, TProgramOptions options) {
  bool headless = options.headless || !HasDisplay();
  if (!options.headless && headless)
    std::fprintf(stderr, "zephlora: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless\n");
  std::unique_ptr<QCoreApplication> qt;
  if (headless)
    qt = std::make_unique<QCoreApplication>(argc, argv);
  else
    qt = std::make_unique<QApplication>(argc, argv);
  if (!net::InitSocketLibrary()) {
    std::fprintf(stderr, "%s\n", "Windowsソケットの初期化に失敗しました");
    return 1;
  }
  TStartupArguments arguments = ParseStartupArguments(options.command_line);
  std::optional<TAppFolders> folders = OpenAppFolders(arguments);
  if (!folders) return 1;

  TQtEventLoop loop;
  TApplication app(loop, *folders);
  app.LoadAllSettings();

  TSingleInstance instance(InstanceName(folders->user_name, folders->application.string()));
  // A link goes to the copy that runs, whatever the single-instance setting.
  if (!headless && !options.links.empty() && instance.HandOverLinks(options.links)) return 0;
  if (app.Preferences().ForceSingleApplicationInstance && !instance.Acquire()) return 0;
  if (headless && !options.links.empty()) std::fprintf(stderr, "zephlora: links open only with the window\n");
  if (!headless) instance.Listen();

  std::vector<std::string> servers = ServerNamesFromCommandLine(arguments);
  if (headless)
    return RunHeadless(app, loop, options.verbose, servers, [] { return QCoreApplication::exec(); },
                       [] { QCoreApplication::quit(); });
  return RunDesktop(app, instance, servers, options.links);
}

}  // namespace
}  // namespace zeph

int main(int argc, char** argv) {
  zeph::TProgramOptions options = zeph::ReadProgramOptions(zeph::ProgramArguments(argc, argv));
  if (std::optional<int> code = zeph::AnswerPrintingOptions(options)) return *code;
  return zeph::Run(argc, argv, options);
}
