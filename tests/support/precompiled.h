// What nearly every test reads: GoogleTest and the standard library's most
// used headers, compiled once for all the test programs of a build that
// precompiles them (the sanitizer build).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
