/*
 * Sorts the program's command-line words into switches, irc links and everything else, and
 * supplies the usage text and a check for a reachable window system. Nothing here acts on the
 * options; the caller reads the result.
 */
#include "app/program_options.h"

#include <cstdlib>

#include "app/irc_link.h"

namespace zeph {

TProgramOptions ReadProgramOptions(const std::vector<std::string>& words) {
  TProgramOptions options;
  // The tests run in this order, so the known switches come before the link test and the link test
  // before the general "--" catch; a single-dash word other than "-h" falls through to the pairs.
  for (const std::string& word : words) {
    if (word == "--headless") {
      options.headless = true;
    } else if (word == "--verbose") {
      options.verbose = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (IsIrcLink(word)) {
      options.links.push_back(word);
    } else if (word.starts_with("--")) {
      // Only the first unknown switch is kept; later ones are dropped without a word.
      if (options.unknown.empty()) options.unknown = word;
    } else {
      // Each word is followed by one blank, so {"USER=a", "SERVER=b"} gives "USER=a SERVER=b "
      // with a blank at the end.
      options.command_line += word + " ";
    }
  }
  return options;
}

std::string ProgramUsage(const std::string& home) {
  // The folder name is put into the text as given, with no conversion.
  return "usage: zephlora [--headless] [--verbose] [USER=profile] [SERVER=name ...] [irc://link ...]\n"
         "\n"
         "  USER=profile   use the profile users/<profile>/ (default: \"default\")\n"
         "  SERVER=name    connect the server entry of that name at start-up instead of\n"
         "                 the AutoConnect entries; may be given several times (PROFILE=\n"
         "                 is the same); other key=value pairs are ignored\n"
         "  irc://host[:port]/#channel, ircs://...\n"
         "                 join the channel on that server, in the running copy\n"
         "                 when there is one; a server not yet in the tree is\n"
         "                 added after a confirmation\n"
         "  --headless     run without any window: connections, auto-join, reconnection\n"
         "                 and log files work; SIGINT or SIGTERM quits\n"
         "  --verbose      with --headless, print the console lines on standard output\n"
         "  --version      print the version and exit\n"
         "  --help         print this text and exit\n"
         "\n"
         "Application folder: " + home + "\n"
         "  (ZEPHLORA_HOME when set, else $XDG_DATA_HOME/zephlora); the settings of a\n"
         "  profile are in users/<profile>/config/ below it.\n";
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace zeph
