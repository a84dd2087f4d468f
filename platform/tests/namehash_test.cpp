#include "platform/namehash.h"

#include <gtest/gtest.h>

using zantro::platform::hashCode;
using zantro::platform::hashCodeSense;

TEST(NameHash, emptyTextHashesToZeroAndLetterCaseFoldsOnlyWhenAsked) {
  EXPECT_EQ(hashCode(""), 0);
  EXPECT_EQ(hashCodeSense(""), 0);
  EXPECT_EQ(hashCode("Object"), hashCode("OBJECT"));
  EXPECT_NE(hashCodeSense("Object"), hashCodeSense("OBJECT"));
  EXPECT_EQ(hashCodeSense("object"), hashCode("Object"));
  EXPECT_NE(hashCode("Object"), hashCode("Objects"));
}
