/*
 * Checks that grayToColor repeats the gray byte in all three colour bytes, for example 0x12 as
 * 0x121212.
 */
#include <gtest/gtest.h>

#include "relief/mapping.h"

TEST(grayToColor, SpreadsTheGrayOverAllThreeChannels)
{
    EXPECT_EQ(korvante::grayToColor(255), 0xFFFFFFu);
    EXPECT_EQ(korvante::grayToColor(0), 0u);
    EXPECT_EQ(korvante::grayToColor(0x12), 0x121212u);
}
