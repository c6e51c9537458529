/*
 * Compiles against the kit header and checks that a default-constructed region is empty.
 */
#include <gtest/gtest.h>
#include "kit/region.h"
TEST(KitSmoke, Builds) { kit::Region r; EXPECT_TRUE(r.IsEmpty()); }
