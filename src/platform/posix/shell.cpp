/*
 * Starts programs and hands documents and URLs to xdg-open without waiting for them. A forked
 * child starts the program with posix_spawnp and exits at once, so the program is orphaned and
 * adopted by init, and the caller only waits for the child.
 */
#include "platform/shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The spawned program gets this process's environment.
extern char** environ;

namespace zeph {
namespace {

// Spawns the program in a grandchild that init adopts, so no zombie is
// left behind and the call returns at once.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // A new session keeps the program out of this process's terminal and process group.
    setsid();
    // A folder that cannot be entered makes the child exit 1, so the call reports false.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(1);
    pid_t grandchild = 0;
    // posix_spawnp searches PATH for a bare name; the grandchild is never waited for.
    int error = posix_spawnp(&grandchild, program.c_str(), nullptr, nullptr, argv.data(), environ);
    _exit(error == 0 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // True only when the child exited 0, meaning the spawn worked, not that the program ran well.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool TShell::StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, bool) {
  if (program.empty()) return false;
  return SpawnDetached(program.string(), arguments, folder);
}

bool TShell::OpenDocument(const std::filesystem::path& file) { return SpawnDetached("xdg-open", {file.string()}, {}); }

bool TShell::OpenUrl(const std::string& url) { return SpawnDetached("xdg-open", {url}, {}); }

TShell& DefaultShell() {
  // One shell for the whole program, made on the first call.
  static TShell shell;
  return shell;
}
}  // namespace zeph
