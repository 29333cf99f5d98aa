#include "support/small_disk.h"

// Windows lets no test mount a volume of its own without administrator
// rights and a virtual disk driver: the disk is never there, and the tests
// that fill it skip.
namespace zeph::test {

TSmallDisk::TSmallDisk(const std::filesystem::path& folder) : folder_(folder) {}
TSmallDisk::~TSmallDisk() = default;
void TSmallDisk::Fill() {}
void TSmallDisk::FreePage() {}
void TSmallDisk::FreeAll() {}

}  // namespace zeph::test
