/*
 * Compares numbers written as text with literal strings in three forms. Print puts a minus sign or
 * a space in front and a space behind, Signed leaves out the space behind, and Trimmed has neither
 * space. The table fixes the results for doubles, and the integer overload is then held to the
 * same text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "output/vb/NumberForms.h"

using namespace framlet;

namespace {

struct Case {
    double value;
    const char* print;
    const char* signedForm;
    const char* trimmed;
};

}  // namespace

// 999999999999999 has just 15 digits and is written out, while 1e20 turns to an exponent, which
// has at least two digits.
TEST(NumberForms, IntegralAndFractionalValuesInAllThreeForms) {
    const Case cases[] = {
        {90, " 90 ", " 90", "90"},
        {-3, "-3 ", "-3", "-3"},
        {0, " 0 ", " 0", "0"},
        {-0.0, " 0 ", " 0", "0"},  // no minus sign on a negative zero
        {-5, "-5 ", "-5", "-5"},
        {2147483647.0, " 2147483647 ", " 2147483647", "2147483647"},
        {-2147484647.0, "-2147484647 ", "-2147484647", "-2147484647"},  // int32 minimum less an offset
        {207.5, " 207.5 ", " 207.5", "207.5"},
        {-12.25, "-12.25 ", "-12.25", "-12.25"},
        {0.5, " 0.5 ", " 0.5", "0.5"},
        {-0.5, "-0.5 ", "-0.5", "-0.5"},
        {210 - 2.3, " 207.7 ", " 207.7", "207.7"},      // 15 significant digits, not 207.69999999999999
        {1.0 / 3.0, " 0.333333333333333 ", " 0.333333333333333", "0.333333333333333"},
        {1e20, " 1E+20 ", " 1E+20", "1E+20"},
        {999999999999999.0, " 999999999999999 ", " 999999999999999", "999999999999999"},
        {-1e-7, "-1E-07 ", "-1E-07", "-1E-07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value, NumberForm::Print), c.print) << c.value;
        EXPECT_EQ(numberText(c.value, NumberForm::Signed), c.signedForm) << c.value;
        EXPECT_EQ(numberText(c.value, NumberForm::Trimmed), c.trimmed) << c.value;
    }
}

TEST(NumberForms, IntegersMatchTheDoubleForms) {
    const int64_t values[] = {0, 7, -7, 41, 1000000, -999, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max()};
    for (NumberForm form : {NumberForm::Print, NumberForm::Signed, NumberForm::Trimmed}) {
        for (int64_t v : values) {
            std::string fromInt;
            appendNumber(fromInt, v, form);
            EXPECT_EQ(fromInt, numberText(static_cast<double>(v), form)) << v;
        }
    }
    // Checked against a literal, since its 19 digits are more than the double form writes. Its
    // magnitude doesn't fit an int64_t, so code that negated it first would overflow.
    std::string s;
    appendNumber(s, std::numeric_limits<int64_t>::min(), NumberForm::Trimmed);
    EXPECT_EQ(s, "-9223372036854775808");
}

// The sign takes the place of the leading space, so -5 follows the equals sign directly.
TEST(NumberForms, AppendsToWhatIsAlreadyThere) {
    std::string line = "    Points(0).X =";
    appendNumber(line, -5.0, NumberForm::Print);
    EXPECT_EQ(line, "    Points(0).X =-5 ");
}
