#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_folders.h"
#include "app/program_options.h"
#include "app/startup_arguments.h"

// What every form of the program does around its run: the switches that
// only print, the folders of the profile, and the profile run without a
// window. Both the desktop program and the headless one use these.
namespace zeph {

class IEventLoop;
class TApplication;

// --help, --version and an unknown switch: the exit code once printed;
// nothing when the program goes on.
std::optional<int> AnswerPrintingOptions(const TProgramOptions& options);

// The application folder (ZEPHLORA_HOME or the default), its profile's
// folders created and cleaned of interrupted saves, and made the working
// folder. Nothing, with a message, when the application folder is a file.
std::optional<TAppFolders> OpenAppFolders(const TStartupArguments& arguments);

// Server names on the command line are the terminal's UTF-8; the tree's
// names are internal text.
std::vector<std::string> ServerNamesFromCommandLine(const TStartupArguments& arguments);

// Runs the profile without any window: `run` runs the loop until `quit` is
// called, which happens once the servers have been left after an
// interrupt (Ctrl+C, SIGINT, SIGTERM). The exit code of `run`.
int RunHeadless(TApplication& app, IEventLoop& loop, bool verbose, const std::vector<std::string>& servers,
                const std::function<int()>& run, const std::function<void()>& quit);

}  // namespace zeph
