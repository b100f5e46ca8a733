/*
 * Checks rounding to 32-bit and 16-bit integers, reading a number from the start of a text, and
 * writing floats and doubles without padding. Results beyond the range raise RuntimeError, while
 * text without a number reads as 0.
 */
#include <gtest/gtest.h>

#include <cfenv>

#include "platform/Error.h"
#include "platform/Numeric.h"

using namespace framlet;

TEST(Nearest, HalvesGoToTheEvenNeighbour) {
    struct Case { double in; int32_t out; };
    for (auto c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2},
                   Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{-7.6, -8}, Case{13.3333, 13}}) {
        EXPECT_EQ(nearest(c.in), c.out) << c.in;
    }
}

// A plugin or library may leave another rounding mode set; halves must still
// go to the even neighbour.
TEST(Nearest, HalvesGoToEvenInEveryRoundingMode) {
    // The rounding mode outlives the test, so it is saved here and restored at the end. EXPECT
    // rather than ASSERT lets a failing case still reach the restore.
    const int saved = std::fegetround();
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
        std::fesetround(mode);
        EXPECT_EQ(nearest(2.5), 2) << mode;
        EXPECT_EQ(nearest(3.5), 4) << mode;
        EXPECT_EQ(nearest(-2.5), -2) << mode;
        EXPECT_EQ(nearest(2.6), 3) << mode;
        EXPECT_EQ(nearest(-2.4), -2) << mode;
        EXPECT_EQ(nearest(1e9 + 0.5), 1000000000) << mode;
    }
    std::fesetround(saved);
}

TEST(Nearest, OutOfRangeIsAnOverflowError) {
    try {
        nearest(3e9);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::Overflow);
    }
    // The range applies to the rounded value: 32767.4 becomes 32767 and fits, while 32767.5 goes
    // to the even 32768 and does not.
    EXPECT_EQ(nearest16(32767.4), 32767);
    EXPECT_THROW(nearest16(32767.5), RuntimeError);
}

TEST(Val, ReadsTheLeadingNumber) {
    struct Case { const char* text; double value; };
    // Reading stops at the first character that cannot continue the number, so "1e" is 1 and "\t
    // 42 3" is 42. &HFFFF is taken as a signed 16-bit value, hence -1; &O17 is 1 * 8 + 7.
    for (auto c : {Case{"10", 10}, Case{"  -999", -999}, Case{"abc", 0}, Case{"", 0},
                   Case{"12abc", 12}, Case{"1.5e2x", 150}, Case{"-", 0}, Case{".5", 0.5},
                   Case{"+7", 7}, Case{"3.", 3}, Case{"1e", 1}, Case{"&H10", 16},
                   Case{"&HFFFF", -1}, Case{"&O17", 15}, Case{"1234", 1234}, Case{"\t 42 3", 42}}) {
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
    }
}

TEST(Val, ANumberTooLargeToReadIsAnOverflowError) {
    EXPECT_THROW(Val("9e999"), RuntimeError);
    EXPECT_DOUBLE_EQ(Val("1e308"), 1e308);
}

TEST(SingleToString, ShortestFormWithoutBlanks) {
    struct Case { float v; const char* text; };
    // 0.1f widened to double is about 0.10000000149, so the digits must be chosen for single
    // precision to give "0.1".
    for (auto c : {Case{120.0f, "120"}, Case{-3.5f, "-3.5"}, Case{65.25f, "65.25"}, Case{0.0f, "0"},
                   Case{0.1f, "0.1"}, Case{1e20f, "1E+20"}}) {
        EXPECT_EQ(singleToString(c.v), c.text);
    }
    EXPECT_EQ(doubleToString(207.5), "207.5");
    EXPECT_EQ(doubleToString(-5), "-5");
}
