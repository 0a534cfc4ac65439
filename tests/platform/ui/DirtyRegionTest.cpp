/*
 * Checks how a DirtyRegion gathers rectangles that need redrawing: which ones merge as they are
 * added, when a single box replaces them, and how they widen to device pixels. Each test adds
 * rectangles to a fresh region and compares the resulting list, so the expected order matters too.
 */
#include "platform/ui/DirtyRegion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::DirtyRegion;
using ui::Rect;

TEST(DirtyRegionTest, RectanglesMergeWhenTheirBoxCostsNoMoreThanBoth)
{
    const struct {
        std::string name;
        std::vector<Rect> added;
        std::vector<Rect> expected;
    } cases[] = {
        {"inside another", {{{0, 0}, {10, 10}}, {{2, 2}, {5, 5}}}, {{{0, 0}, {10, 10}}}},
        {"around another", {{{2, 2}, {5, 5}}, {{0, 0}, {10, 10}}}, {{{0, 0}, {10, 10}}}},
        {"side by side", {{{0, 0}, {10, 10}}, {{10, 0}, {10, 10}}}, {{{0, 0}, {20, 10}}}},
        {"far apart", {{{0, 0}, {10, 10}}, {{100, 100}, {10, 10}}}, {{{0, 0}, {10, 10}}, {{100, 100}, {10, 10}}}},
        {"a gap filled joins both sides",
         {{{0, 0}, {10, 10}}, {{20, 0}, {10, 10}}, {{10, 0}, {10, 10}}},
         {{{0, 0}, {30, 10}}}},
        {"empty ones add nothing", {{{0, 0}, {0, 10}}, {{5, 5}, {10, -1}}}, {}},
    };
    for (const auto& test : cases) {
        DirtyRegion region;
        for (const auto& rect : test.added)
            region.add(rect);
        EXPECT_EQ(region.rects(), test.expected) << test.name;
    }
}

TEST(DirtyRegionTest, PastAHandfulOfRectanglesTheirBoundingBoxIsDrawn)
{
    // Squares 40 apart don't merge in pairs: a box around two covers 2500, the two together 200.
    // The expected side is 8 * 40 + 10 = 330, so it holds only while kMaximumRects is 8.
    DirtyRegion region;
    for (std::size_t i = 0; i <= DirtyRegion::kMaximumRects; ++i)
        region.add({{float(i) * 40, float(i) * 40}, {10, 10}});

    EXPECT_EQ(region.rects(), (std::vector<Rect>{{{0, 0}, {330, 330}}}));
}

TEST(DirtyRegionTest, AlignedToPixelsGrowsToWholeDevicePixelsWithinTheArea)
{
    DirtyRegion region;
    region.add({{5.25f, 5}, {10, 10}});
    region.add({{9.999999f, 50}, {20.000003f, 4}}); // edges a rounding error off whole pixels
    region.add({{90, 90}, {20, 20}});

    // At scale 2 the first rectangle spans pixels 10.5 to 30.5 across, which grows to 10 to 31, or
    // 5 to 15.5 points.
    auto aligned = region.alignedToPixels(2, {{0, 0}, {100, 100}});

    EXPECT_EQ(aligned.rects(), (std::vector<Rect>{{{5, 5}, {10.5f, 10}}, {{10, 50}, {20, 4}}, {{90, 90}, {10, 10}}}));
}
