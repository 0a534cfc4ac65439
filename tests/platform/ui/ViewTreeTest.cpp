/*
 * Checks the view tree and its geometry: finding views by tag, adding, moving, ordering and
 * removing subviews, and how frame, bounds, centre and transform depend on one another. The tree
 * tests build small trees of tagged views and compare the tags from back to front, or the windows
 * a view was told of. The geometry tests set one property and work out by hand what the others
 * must become, up to autoresizing and the conversion of points between views.
 */
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ui::Point;
using ui::Rect;
using ui::Size;
using ui::Transform;
using ui::View;

namespace {

std::shared_ptr<View> viewAt(Rect frame, int tag = 0)
{
    auto view = std::make_shared<View>(frame);
    view->setTag(tag);
    return view;
}

// Subviews named by their tags, back to front.
std::vector<int> tagsOf(const View& parent)
{
    std::vector<int> tags;
    for (const auto& subview : parent.subviews())
        tags.push_back(subview->tag());
    return tags;
}

// Remembers the window it finds itself in each time it is told its window changed.
class WindowWatcher : public View {
public:
    // Holds null for a call made while the view is in no window.
    std::vector<ui::Window*> windowsSeen;

protected:
    void didMoveToWindow() override { windowsSeen.push_back(window()); }
};

} // namespace

TEST(ViewTreeTest, ViewWithTagFindsTheViewItselfThenDepthFirstInSubviewOrder)
{
    // root(1) ── a(2) ── a1(5)
    //         │       └─ a2(3)
    //         ├─ b(3) ── b1(5), b2(1)
    //         └─ c(4)
    auto root = viewAt({}, 1);
    // Tags 1, 3 and 5 are each used twice, so the result shows which of two matches the search
    // reaches first.
    auto a = viewAt({}, 2), a1 = viewAt({}, 5), a2 = viewAt({}, 3);
    auto b = viewAt({}, 3), b1 = viewAt({}, 5), b2 = viewAt({}, 1);
    auto c = viewAt({}, 4);
    a->addSubview(a1);
    a->addSubview(a2);
    b->addSubview(b1);
    b->addSubview(b2);
    root->addSubview(a);
    root->addSubview(b);
    root->addSubview(c);

    const struct {
        int tag;
        View* expected;
    } cases[] = {
        {1, root.get()}, // itself before a descendant with the same tag
        {3, a2.get()},   // deep in the first branch before a shallower view in a later one
        {5, a1.get()},   // the first of siblings
        {4, c.get()},
        {9, nullptr},
    };
    for (const auto& test : cases)
        EXPECT_EQ(root->viewWithTag(test.tag), test.expected) << "tag " << test.tag;
    // Starting at b, the search goes down into its subviews and does not find the root, which
    // carries the same tag.
    EXPECT_EQ(b->viewWithTag(1), b2.get());
}

TEST(ViewTreeTest, AddingAViewThatHasAParentMovesIt)
{
    auto first = viewAt({}), second = viewAt({});
    auto moved = viewAt({}, 7), other = viewAt({}, 8);
    first->addSubview(moved);
    first->addSubview(other);

    // There is no removal beforehand: adding alone has to take the view out of its old parent.
    second->addSubview(moved);

    EXPECT_EQ(tagsOf(*first), std::vector<int>{8});
    EXPECT_EQ(tagsOf(*second), std::vector<int>{7});
    EXPECT_EQ(moved->superview(), second.get());

    // Added again to its own parent, it comes to the front.
    second->addSubview(viewAt({}, 9));
    second->addSubview(moved);
    EXPECT_EQ(tagsOf(*second), (std::vector<int>{9, 7}));
}

TEST(ViewTreeTest, AViewMovedWithinItsWindowIsNotToldItLeftAndAMoveOutIsToldOnce)
{
    auto window = std::make_shared<ui::Window>(Rect{{0, 0}, {320, 480}});
    auto first = viewAt({}), second = viewAt({});
    window->addSubview(first);
    window->addSubview(second);
    auto watcher = std::make_shared<WindowWatcher>();
    first->addSubview(watcher);
    // Drops what was recorded when the watcher first entered the window.
    watcher->windowsSeen.clear();

    // Both parents are in the same window. A move done as a plain removal and addition would leave
    // a null and then the window in the list.
    second->addSubview(watcher);
    EXPECT_TRUE(watcher->windowsSeen.empty());

    auto outside = viewAt({});
    outside->addSubview(watcher);
    EXPECT_EQ(watcher->windowsSeen, std::vector<ui::Window*>{nullptr});
}

TEST(ViewTreeTest, InsertSubviewPlacesAtTheIndexClampedToTheEnd)
{
    const struct {
        // With three subviews, index 3 is already the end, and 99 is treated the same way.
        std::size_t index;
        std::vector<int> expected;
    } cases[] = {
        {0, {9, 1, 2, 3}},
        {1, {1, 9, 2, 3}},
        {3, {1, 2, 3, 9}},
        {99, {1, 2, 3, 9}},
    };
    for (const auto& test : cases) {
        auto parent = viewAt({});
        for (int tag : {1, 2, 3})
            parent->addSubview(viewAt({}, tag));
        parent->insertSubview(viewAt({}, 9), test.index);
        EXPECT_EQ(tagsOf(*parent), test.expected) << "index " << test.index;
    }
}

TEST(ViewTreeTest, BringToFrontAndRemoveFromSuperview)
{
    auto parent = viewAt({});
    for (int tag : {1, 2, 3})
        parent->addSubview(viewAt({}, tag));
    // This copy shares ownership, so the view can still be asked for its superview after the
    // parent has let go of it.
    auto first = parent->subviews().front();

    parent->bringSubviewToFront(first.get());
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 3, 1}));

    first->removeFromSuperview();
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 3}));
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(parent->viewWithTag(1), nullptr);
}

TEST(ViewTreeTest, FrameBoundsCentreAndAScaleTransformFollowEachOther)
{
    auto view = viewAt({{10, 20}, {100, 50}});
    // The centre is the origin plus half the size: 10 + 50 and 20 + 25.
    EXPECT_EQ(view->center(), (Point{60, 45}));
    EXPECT_EQ(view->bounds(), (Rect{{0, 0}, {100, 50}}));

    view->setTransform(Transform::scale(2, 2));
    // Doubled to 200 by 100 about (60, 45), the box starts at 60 - 100 = -40 and 45 - 50 = -5,
    // while the bounds keep their size.
    EXPECT_EQ(view->frame(), (Rect{{-40, -5}, {200, 100}})); // grows about the centre
    EXPECT_EQ(view->bounds().size, (Size{100, 50}));

    view->setFrame({{0, 0}, {300, 150}});
    // The frame is the size after scaling, so the bounds get it divided by 2, and the centre moves
    // to the middle of the new frame.
    EXPECT_EQ(view->bounds().size, (Size{150, 75}));
    EXPECT_EQ(view->center(), (Point{150, 75}));

    view->setTransform(Transform::identity());
    view->setBounds({{30, 40}, {150, 75}}); // a content offset moves what is inside, not the view
    // The centre stays at (150, 75), so the frame starts at 150 - 75 = 75 and 75 - 37.5 = 37.5;
    // the bounds origin of (30, 40) plays no part.
    EXPECT_EQ(view->frame(), (Rect{{75, 37.5f}, {150, 75}}));
    view->setCenter({100, 100});
    EXPECT_EQ(view->frame(), (Rect{{25, 62.5f}, {150, 75}}));
}

TEST(ViewTreeTest, AFrameUnderARotationIsTheBoxAroundTheTurnedBounds)
{
    auto view = viewAt({{0, 0}, {100, 50}});
    view->setTransform(Transform::rotation(3.14159265f / 6)); // 30 degrees
    Rect frame = view->frame();
    // Each side of the box takes a share of both sides of the bounds, by the cosine and sine of
    // the angle: about 86.6 + 25 = 111.6 wide and 50 + 43.3 = 93.3 high.
    EXPECT_NEAR(frame.width(), 100 * 0.8660254f + 50 * 0.5f, 1e-3);
    EXPECT_NEAR(frame.height(), 100 * 0.5f + 50 * 0.8660254f, 1e-3);

    view->setFrame(frame.offsetBy(10, 0)); // its own box back: the bounds stay as they were
    EXPECT_NEAR(view->bounds().width(), 100, 1e-3);
    EXPECT_NEAR(view->bounds().height(), 50, 1e-3);
}

TEST(ViewTreeTest, AutoresizingDistributesTheParentsGrowthOverTheFlexibleParts)
{
    using namespace ui;
    // The parent grows by 100 in width and 50 in height; the child starts with margins of 10 on
    // the left, top and bottom and 30 on the right. A single flexible part in a direction takes
    // all the growth there: the width goes from 60 to 160, or the left margin from 10 to 110. With
    // a flexible right or bottom margin the child's frame stays as it was.
    const struct {
        unsigned mask;
        Rect expected;
    } cases[] = {
        {AutoresizingNone, {{10, 10}, {60, 80}}},
        {AutoresizingFlexibleWidth | AutoresizingFlexibleHeight, {{10, 10}, {160, 130}}}, // 18
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin, {{110, 60}, {60, 80}}},
        {AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin, {{10, 10}, {60, 80}}},
        // margins 10 and 30 share the 100 more points as 25 and 75
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, {{35, 10}, {60, 80}}},
    };
    for (const auto& test : cases) {
        auto parent = viewAt({{0, 0}, {100, 100}});
        auto child = viewAt({{10, 10}, {60, 80}});
        child->setAutoresizingMask(test.mask);
        // The child has to be in place before the parent's frame changes, as the margins it keeps
        // are those it had in the old size.
        parent->addSubview(child);

        parent->setFrame({{0, 0}, {200, 150}});

        EXPECT_EQ(child->frame(), test.expected) << "mask " << test.mask;
    }
}

TEST(ViewTreeTest, ConvertPointAccountsForFramesAndBoundsOffsets)
{
    auto root = viewAt({{0, 0}, {320, 480}});
    auto scrolled = viewAt({{50, 50}, {200, 200}});
    scrolled->setBounds({{30, 0}, {200, 200}}); // content moved 30 points to the left
    auto child = viewAt({{40, 10}, {20, 20}});
    auto sibling = viewAt({{100, 300}, {50, 50}});
    scrolled->addSubview(child);
    root->addSubview(scrolled);
    root->addSubview(sibling);

    // The child's origin is (40, 10) inside the scrolled view; less the bounds offset of 30 that
    // is (10, 10), and plus the frame origin of 50 each way it is (60, 60) in the root.
    EXPECT_EQ(child->convertPointTo({0, 0}, root.get()), (Point{60, 60}));
    // The point (5, 5) is (65, 65) in the root, and less the sibling's origin of (100, 300) that
    // is (-35, -235). The next line goes the same way back.
    EXPECT_EQ(child->convertPointTo({5, 5}, sibling.get()), (Point{-35, -235}));
    EXPECT_EQ(child->convertPointFrom({-35, -235}, sibling.get()), (Point{5, 5}));
    EXPECT_EQ(root->convertPointTo({60, 60}, child.get()), (Point{0, 0}));
}
