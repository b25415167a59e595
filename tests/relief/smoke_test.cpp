#include <gtest/gtest.h>

#include "relief/mapping.h"

TEST(GrayToColor, SpreadsTheGrayOverAllThreeChannels)
{
    EXPECT_EQ(korvante::GrayToColor(255), 0xFFFFFFu);
    EXPECT_EQ(korvante::GrayToColor(0), 0u);
    EXPECT_EQ(korvante::GrayToColor(0x12), 0x121212u);
}
