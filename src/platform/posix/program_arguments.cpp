/*
 * Returns argv[1] through argv[argc - 1] as strings, leaving out the program name.
 */
#include "platform/program_arguments.h"

namespace zeph {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

}  // namespace zeph
