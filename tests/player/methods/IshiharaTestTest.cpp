// The colour-vision screening's answers as the expert types them, plate by
// plate in showing order.

#include <gtest/gtest.h>

#include <vector>

#include "player/methods/IshiharaTest.h"

namespace quovis {
namespace {

TEST(IshiharaTestTest, PlatesInShowingOrderAndTypedTextAsNumbers) {
    struct Case {
        const char* typed;
        int recorded;
    };
    const std::vector<Case> cases{
        {"12", 12}, {"", 0}, {"007", 7}, {"999999999", 999999999}, {"99999999999", 0}, {"1x", 0}};
    IshiharaTest test;
    std::vector<int> shown;
    std::vector<int> expected;
    for (const Case& c : cases) {
        shown.push_back(test.currentPlate());
        test.answer(c.typed);
        expected.push_back(c.recorded);
    }
    EXPECT_EQ(shown, (std::vector<int>{172, 170, 173, 171, 174, 175}));
    EXPECT_EQ(test.answers(), expected);
    EXPECT_TRUE(test.finished());
    EXPECT_EQ(test.currentPlate(), -1);
    test.answer("5");  // nothing after the sixth plate
    EXPECT_EQ(test.answers().size(), 6u);
}

}  // namespace
}  // namespace quovis
