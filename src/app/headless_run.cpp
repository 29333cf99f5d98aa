/*
 * Steps the headless main runs in order: AnswerPrintingOptions answers usage, version and unknown
 * options before anything opens; OpenAppFolders checks and creates the profile folders;
 * ServerNamesFromCommandLine converts the requested server names; RunHeadless builds the world and
 * runs the caller's loop. RunHeadless registers a local console echo and local prompts by pointer,
 * and a termination signal shuts the application down and then calls the caller's quit. The
 * prompts pointer is cleared before the locals go away.
 */
#include "app/headless_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/application.h"
#include "app/headless_prompts.h"
#include "platform/cp932.h"
#include "platform/file_names.h"
#include "platform/termination_signals.h"
#include "platform/user_folders.h"
#include "platform/version.h"

namespace zeph {
namespace {

// Echoes console lines to standard output, in the terminal's UTF-8.
class TConsoleEcho final : public TLineStoreObserver {
 public:
  explicit TConsoleEcho(const TLineStore& console) : console_(console) {}
  void AfterLineAdded() override {
    // The newest line, at Count() - 1, is the one just added, since the store calls this after
    // appending.
    std::string line = cp932::ToUtf8(console_.At(console_.Count() - 1).text);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  }

 private:
  const TLineStore& console_;
};

void HintFirstStart(const TApplication& app) {
  std::fprintf(stderr,
               "zephlora: this profile has no server yet. Start zephlora on a display to set one up with the\n"
               "  first-start wizard, or write %s (or copy a profile's config folder there),\n"
               "  then start again with --headless.\n",
               Utf8FromPath(app.Folders().config / "tree.ini").c_str());
}

}  // namespace

// Returns an exit code when the program should stop, nullopt to go on: an unknown option is tested
// first, so it gives 2 with the usage on stderr even next to --help; help and version give 0.
std::optional<int> AnswerPrintingOptions(const TProgramOptions& options) {
  std::string home = Utf8FromPath(DefaultApplicationFolder());
  if (!options.unknown.empty()) {
    std::fprintf(stderr, "zephlora: unknown option %s\n\n%s", options.unknown.c_str(), ProgramUsage(home).c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", ProgramUsage(home).c_str());
    return 0;
  }
  if (options.version) {
    std::printf("%s %d.%02d\n", kProductName, kVersionMajor, kVersionMinor);
    return 0;
  }
  return std::nullopt;
}

std::optional<TAppFolders> OpenAppFolders(const TStartupArguments& arguments) {
  std::filesystem::path application = DefaultApplicationFolder();
  std::error_code ec;
  // Only a path that exists as a plain file stops startup; with an error in ec, exists gives false
  // and setup goes on.
  if (std::filesystem::exists(application, ec) && !std::filesystem::is_directory(application, ec)) {
    std::fprintf(stderr, "zephlora: the application folder %s is a file, not a folder%s\n",
                 Utf8FromPath(application).c_str(), std::getenv("ZEPHLORA_HOME") ? " (check ZEPHLORA_HOME)" : "");
    return std::nullopt;
  }
  TAppFolders folders = TAppFolders::Setup(application, UserLoginName(), arguments.user);
  folders.CreateAll();
  folders.RemoveLeftoverSaves();
  // Failing to enter the application folder is only reported; the folders are still returned.
  std::filesystem::current_path(folders.application, ec);
  if (ec) std::fprintf(stderr, "zephlora: application folder: %s\n", ec.message().c_str());
  return folders;
}

std::vector<std::string> ServerNamesFromCommandLine(const TStartupArguments& arguments) {
  std::vector<std::string> servers;
  // Names arrive in UTF-8 and are converted to the internal code page that unit names use.
  for (const std::string& name : arguments.server_names) servers.push_back(cp932::FromUtf8(name));
  return servers;
}

int RunHeadless(TApplication& app, IEventLoop& loop, bool verbose, const std::vector<std::string>& servers,
                const std::function<int()>& run, const std::function<void()>& quit) {
  // The hint does not stop the run: the world is still created and started with no server.
  if (app.NeedsSetup()) HintFirstStart(app);
  app.CreateWorld();
  TConsoleEcho echo(app.World().Console());
  // The echo is local to this function, so it lives for the whole of run(); without --verbose
  // console lines are not printed.
  if (verbose) app.World().Console().SetObserver(&echo);
  THeadlessPrompts prompts(app.TreeFile());
  app.World().SetUserPrompts(&prompts);
  app.Start(servers);
  // On SIGINT or SIGTERM the application shuts down and then calls quit, which the headless main
  // uses to stop the loop that run() is driving.
  TTerminationSignals termination(loop, [&app, &quit] { app.Shutdown(false, quit); });
  int code = run();
  // The prompts object is local, so the world is unhooked from it before it is destroyed.
  app.World().SetUserPrompts(nullptr);
  return code;
}

}  // namespace zeph
