#pragma once
// Compares a picture with a golden PNG; on a mismatch writes the actual picture beside the
// expected one and names the first differing pixel. With LAND1_UPDATE_GOLDEN=1 in the
// environment the actual picture replaces the golden one instead (see tests/golden/README.md).

#include <gtest/gtest.h>

#include <string>

namespace land1_test {

::testing::AssertionResult matches_golden(const std::string& actual_png,
                                          const std::string& golden_png);

}  // namespace land1_test
