// The main of the Windows test programs.
#include <gtest/gtest.h>

#include "support/environment.h"

int main(int argc, char** argv) {
  zeph::test::TMachineIsolation isolation;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
