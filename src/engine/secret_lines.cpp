/*
 * Masks the secret arguments of PASS, AUTHENTICATE and OPER lines, sent or received, before they
 * are logged, keeping the command and anything before it.
 */
#include "engine/secret_lines.h"

#include "platform/sjis.h"

namespace zeph {
namespace {

constexpr std::string_view kHidden = "****";

// ASCII case-insensitive equality, so "pass" and "Pass" both match PASS.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool IsMechanismName(std::string_view word) {
  for (std::string_view name : {"PLAIN", "EXTERNAL", "SCRAM-SHA-256"}) {
    if (SameWord(word, name)) return true;
  }
  return false;
}

}  // namespace

std::string HideSecrets(std::string_view line) {
  // The command follows a ":prefix " of a received line.
  size_t start = 0;
  // A line that holds only a prefix, with or without trailing spaces, is kept as it is.
  if (!line.empty() && line[0] == ':') {
    start = line.find(' ');
    if (start == std::string_view::npos) return std::string(line);
    start = line.find_first_not_of(' ', start);
    if (start == std::string_view::npos) return std::string(line);
  }
  size_t command_end = line.find(' ', start);
  // A command with no argument has nothing to hide and is returned whole.
  if (command_end == std::string_view::npos) return std::string(line);
  std::string_view command = line.substr(start, command_end - start);
  size_t argument = line.find_first_not_of(' ', command_end);
  if (argument == std::string_view::npos) return std::string(line);
  std::string_view rest = line.substr(argument);
  // PASS hides everything after the command, including any later parameter.
  if (SameWord(command, "PASS")) return std::string(line.substr(0, argument)) + std::string(kHidden);
  if (SameWord(command, "AUTHENTICATE")) {
    // Example: "AUTHENTICATE PLAIN" and "AUTHENTICATE +" stay readable, while AUTHENTICATE
    // followed by any Base64 piece becomes "AUTHENTICATE ****".
    if (rest == "+" || rest == "*" || IsMechanismName(rest)) return std::string(line);
    return std::string(line.substr(0, argument)) + std::string(kHidden);
  }
  if (SameWord(command, "OPER")) {
    size_t password = rest.find(' ');
    if (password == std::string_view::npos) return std::string(line);
    // Keeps the operator name and the space after it, so "OPER name pw" becomes "OPER name ****";
    // an OPER with one word stays as it is.
    return std::string(line.substr(0, argument + password + 1)) + std::string(kHidden);
  }
  return std::string(line);
}

}  // namespace zeph
