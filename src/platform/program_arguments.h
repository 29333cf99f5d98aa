#pragma once

#include <string>
#include <vector>

namespace zeph {

// The program's arguments after its name, in UTF-8 whatever the system's
// own code page is (on Windows, argv is in the ANSI code page and loses
// what that cannot hold).
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace zeph
