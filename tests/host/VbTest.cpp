#include "host/HostError.h"
#include "host/Vb.h"

#include <gtest/gtest.h>

using namespace nodrava::host;

TEST(Vb, RoundsHalvesToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2}, {-0.5, 0},
                                               {-1.5, -2}, {-2.4, -2}, {2.6, 3}};
    for (auto [in, out] : cases) EXPECT_EQ(vb::roundHalfEven(in), out) << in;
}

TEST(Vb, SixteenBitRangeOverflows) {
    EXPECT_EQ(vb::cInt(32767.0), 32767);
    EXPECT_EQ(vb::cInt(-32768.0), -32768);
    EXPECT_EQ(vb::cInt(" 40 "), 40);
    try {
        vb::cInt(40000.0);
        FAIL();
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.text(), "Overflow");
    }
    EXPECT_THROW(vb::cInt("abc"), HostError);
    EXPECT_THROW(vb::cLng(3e9), HostError);
}

TEST(Vb, NumericTests) {
    EXPECT_TRUE(vb::isNumeric(" 12.5 "));
    EXPECT_FALSE(vb::isNumeric(""));
    EXPECT_FALSE(vb::isNumeric("12a"));
    EXPECT_EQ(vb::val("12a"), 12);
    EXPECT_EQ(vb::val("x"), 0);
}
