#include <gtest/gtest.h>

// Placeholder removed once the geometry suite lands.
TEST(Build, Compiles) { SUCCEED(); }
