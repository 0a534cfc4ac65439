/*
 * Checks the spacing of the body on each side as margin plus padding, with 8 where the style sheet
 * sets no usable margin.
 */
#include "platform/ui/web/WebPageBodySpacing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using ui::WebPageBodySpacing;

std::array<float, 4> sides(const std::string& css)
{
    auto spacing = WebPageBodySpacing::fromStyleSheets(css);
    return {spacing.top, spacing.right, spacing.bottom, spacing.left};
}

TEST(WebPageBodySpacingTest, MarginAndPaddingOfTheBodyAddUpSideBySide)
{
    struct Case {
        std::string css;
        std::array<float, 4> expected;
    };
    // In the fourth case margin-left replaces 4 with 10 and the top is 2 + 1 = 3. In the fifth 1em
    // and the negative padding change nothing, and the right is 8 + 6 = 14.
    const Case cases[] = {
        {"", {8, 8, 8, 8}},
        {"p { margin: 30px; }", {8, 8, 8, 8}},
        {"/* body { margin: 0 } */ body { margin: 0; padding: 12px 14px 28px; }", {12, 14, 28, 14}},
        {"html, body { margin: 2px 4px; } body { margin-left: 10px; padding-top: 1px }", {3, 4, 2, 10}},
        {"body { margin: 1em; padding: -5px; } body { padding-right: 6px }", {8, 14, 8, 8}},
        {"BODY{MARGIN:0 !important}", {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sides(c.css), c.expected) << c.css;
}

} // namespace
