/*
 * Reports the operating system's name as a fixed text.
 */
#include "platform/system_name.h"

namespace zeph {

std::string OperatingSystemName() { return "Windows"; }

}  // namespace zeph
