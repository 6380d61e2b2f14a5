/*
 * Runs the linked tests inside one shared TestEnvironment.
 */
#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // GoogleTest owns and deletes this object.
  testing::AddGlobalTestEnvironment(new tessaroam::test::TestEnvironment());
  return RUN_ALL_TESTS();
}
