#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using ui::Point;
using ui::Rect;
using ui::Size;
using ui::TouchPhase;

constexpr double kFrame = 1.0 / 60;

// The page an application paging view computes from the offset.
int pageOf(float offset, float width)
{
    return int(std::floor((offset - width / 2) / width)) + 1;
}

// Every offset the scroll view sets, as a subclass sees it.
class RecordingScrollView : public ui::ScrollView {
public:
    using ui::ScrollView::ScrollView;
    using ui::ScrollView::setContentOffset;

    void setContentOffset(Point offset) override
    {
        offsets.push_back(offset);
        if (isZooming())
            offsetsWhileZooming++;
        ui::ScrollView::setContentOffset(offset);
    }

    std::vector<Point> offsets;
    int offsetsWhileZooming = 0;
};

// The callbacks in order; a run of didScroll counts as one entry.
class RecordingDelegate : public ui::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView&) override
    {
        ++scrolls;
        if (events.empty() || events.back() != "didScroll")
            events.push_back("didScroll");
    }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override
    {
        events.push_back(willDecelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
    ui::View* viewForZoomingInScrollView(ui::ScrollView&) override { return zoomingView; }
    void scrollViewWillBeginZooming(ui::ScrollView&, ui::View*) override { events.push_back("willBeginZooming"); }
    void scrollViewDidEndZooming(ui::ScrollView&, ui::View* view, float scale) override
    {
        events.push_back("didEndZooming");
        EXPECT_EQ(view, zoomingView);
        endZoomScales.push_back(scale);
    }

    int count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }

    std::vector<std::string> events;
    int scrolls = 0;
    ui::View* zoomingView = nullptr;
    std::vector<float> endZoomScales;
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override { base::Clock::setCurrent(clock_); }

    void TearDown() override
    {
        base::RunLoop::main().reset();
        ui::Application::shared().reset();
        ui::AnimatingViews::clear();
        base::Clock::setCurrent(nullptr);
    }

    // A scroll view filling a window of the given size.
    RecordingScrollView& show(Size size, Size contentSize)
    {
        window_ = std::make_shared<ui::Window>(Rect{{0, 0}, size});
        window_->makeKeyAndVisible();
        auto scrollView = std::make_shared<RecordingScrollView>(Rect{{0, 0}, size});
        scrollView->setContentSize(contentSize);
        scrollView->setDelegate(&delegate_);
        scroll_ = scrollView.get();
        window_->addSubview(std::move(scrollView));
        return *scroll_;
    }

    RecordingScrollView& showPages(float width, int pages)
    {
        auto& scrollView = show({width, 480}, {width * float(pages), 480});
        scrollView.setPagingEnabled(true);
        return scrollView;
    }

    // A view the size of the window for the scroll view to zoom, between the given limits.
    ui::View& showZooming(float minimum, float maximum)
    {
        auto& scrollView = show({320, 480}, {320, 480});
        auto content = std::make_shared<ui::View>(Rect{{0, 0}, {320, 480}});
        delegate_.zoomingView = content.get();
        scrollView.addSubview(std::move(content));
        scrollView.setMinimumZoomScale(minimum);
        scrollView.setMaximumZoomScale(maximum);
        return *delegate_.zoomingView;
    }

    void wait(double seconds) { base::RunLoop::main().advance(*clock_, seconds); }

    void touch(std::vector<ui::TouchInput> inputs) { window_->sendTouches(inputs, clock_->now()); }

    // One finger from a to b, a frame per step; it lifts at b unless asked to stay.
    void drag(Point from, Point to, int steps, bool lift = true)
    {
        touch({{1, TouchPhase::Began, from}});
        for (int i = 1; i <= steps; ++i) {
            wait(kFrame);
            float t = float(i) / float(steps);
            touch({{1, TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}});
        }
        if (lift)
            touch({{1, TouchPhase::Ended, to}});
    }

    // Slow enough (120 points a second) never to count as a fling.
    void slowDrag(Point from, Point to, bool lift = true)
    {
        float distance = std::hypot(to.x - from.x, to.y - from.y);
        drag(from, to, std::max(1, int(std::ceil(distance / 2))), lift);
    }

    // Two fingers on a horizontal line around centre, from one distance apart to another.
    void pinch(Point centre, float fromDistance, float toDistance, int steps = 10)
    {
        auto fingers = [&](float distance, TouchPhase phase) {
            return std::vector<ui::TouchInput>{{1, phase, {centre.x - distance / 2, centre.y}},
                                               {2, phase, {centre.x + distance / 2, centre.y}}};
        };
        touch(fingers(fromDistance, TouchPhase::Began));
        for (int i = 1; i <= steps; ++i) {
            wait(kFrame);
            touch(fingers(fromDistance + (toDistance - fromDistance) * float(i) / float(steps), TouchPhase::Moved));
        }
        touch(fingers(toDistance, TouchPhase::Ended));
    }

    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>(100);
    std::shared_ptr<ui::Window> window_;
    RecordingScrollView* scroll_ = nullptr;
    RecordingDelegate delegate_;
};

TEST_F(ScrollViewTest, ReleasePastHalfAPageSettlesOnTheNextOneWithCallbacksInOrder)
{
    auto& scrollView = showPages(320, 5);
    slowDrag({300, 200}, {300 - 200, 200});
    EXPECT_FALSE(scrollView.isDragging());
    EXPECT_TRUE(scrollView.isDecelerating());
    std::size_t framesBefore = scrollView.offsets.size();

    wait(0.1);
    float midway = scrollView.contentOffset().x;
    EXPECT_GT(midway, 195);
    EXPECT_LT(midway, 320);

    wait(1);
    EXPECT_EQ(scrollView.contentOffset(), (Point{320, 0}));
    EXPECT_FALSE(scrollView.isDecelerating());
    EXPECT_GE(scrollView.offsets.size() - framesBefore, 10u); // the settle frames went through the override
    EXPECT_EQ(delegate_.events, (std::vector<std::string>{"willBeginDragging", "didScroll", "didEndDragging(decelerate)",
                                                          "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, ReleaseBeforeHalfAPageSettlesBack)
{
    auto& scrollView = showPages(320, 5);
    scrollView.setContentOffset({640, 0});
    slowDrag({300, 200}, {300 - 150, 200});
    EXPECT_GT(scrollView.contentOffset().x, 640 + 130);
    wait(1);
    EXPECT_EQ(scrollView.contentOffset(), (Point{640, 0}));
    EXPECT_EQ(delegate_.count("didEndDecelerating"), 1);
}

TEST_F(ScrollViewTest, PagesVerticallyByTheHeight)
{
    auto& scrollView = show({320, 480}, {320, 480 * 3});
    scrollView.setPagingEnabled(true);
    slowDrag({160, 460}, {160, 460 - 280});
    wait(1);
    EXPECT_EQ(scrollView.contentOffset(), (Point{0, 480}));
    drag({160, 460}, {160, 400}, 5); // a fling short of half a page
    wait(1);
    EXPECT_EQ(scrollView.contentOffset(), (Point{0, 960}));
}

// Forward by flings short of half a page, back by slow drags past half: each lands exactly where
// the page formula gives the page back.
TEST_F(ScrollViewTest, SettlesExactlyOnEveryPage)
{
    for (float width : {320.0f, 768.0f}) {
        SCOPED_TRACE(width);
        constexpr int kPages = 40;
        auto& scrollView = showPages(width, kPages);
        Point right{width - 20, 200};
        for (int page = 1; page < kPages; ++page) {
            drag(right, {right.x - 60, right.y}, 5);
            wait(1);
            ASSERT_EQ(scrollView.contentOffset().x, float(page) * width) << "page " << page;
            EXPECT_EQ(pageOf(scrollView.contentOffset().x, width), page);
        }
        drag(right, {right.x - 60, right.y}, 5);
        wait(1);
        EXPECT_EQ(scrollView.contentOffset().x, float(kPages - 1) * width); // no page past the last

        Point left{20, 200};
        for (int page = kPages - 2; page >= 0; --page) {
            slowDrag(left, {left.x + width / 2 + 40, left.y});
            wait(1);
            ASSERT_EQ(scrollView.contentOffset().x, float(page) * width) << "page " << page;
            EXPECT_EQ(pageOf(scrollView.contentOffset().x, width), page);
        }
        EXPECT_EQ(delegate_.count("didEndDecelerating"), 2 * (kPages - 1) + 1);
        delegate_ = {};
    }
}

// Against an edge without bounces the content never leaves its place.
TEST_F(ScrollViewTest, ReleaseAtRestGivesNoDecelerationCallbacks)
{
    for (bool paging : {true, false}) {
        SCOPED_TRACE(paging);
        auto& scrollView = show({320, 480}, {960, 480});
        scrollView.setPagingEnabled(paging);
        scrollView.setBounces(false);
        drag({100, 200}, {200, 200}, 5);
        EXPECT_EQ(scrollView.contentOffset(), (Point{0, 0}));
        EXPECT_FALSE(scrollView.isDecelerating());
        EXPECT_EQ(delegate_.events, (std::vector<std::string>{"willBeginDragging", "didEndDragging"}));
        delegate_ = {};
    }
}

TEST_F(ScrollViewTest, FingerDownStopsTheSettleAndLiftingFinishesIt)
{
    auto& scrollView = showPages(320, 5);
    slowDrag({300, 200}, {300 - 200, 200});
    wait(0.1);
    touch({{1, TouchPhase::Began, {160, 200}}});
    Point stopped = scrollView.contentOffset();
    wait(0.5);
    EXPECT_EQ(scrollView.contentOffset(), stopped);
    EXPECT_FALSE(scrollView.isDecelerating());
    EXPECT_EQ(delegate_.count("didEndDecelerating"), 0);

    touch({{1, TouchPhase::Ended, {160, 200}}});
    wait(1);
    EXPECT_EQ(scrollView.contentOffset(), (Point{320, 0}));
    EXPECT_EQ(delegate_.count("willBeginDecelerating"), 1);
    EXPECT_EQ(delegate_.count("didEndDecelerating"), 1);
}

TEST_F(ScrollViewTest, FlingCoastsAndComesToRestInsideTheContent)
{
    auto& scrollView = show({320, 480}, {320, 4000});
    scrollView.setContentOffset({0, 1000});
    drag({160, 400}, {160, 300}, 5);
    float released = scrollView.contentOffset().y;
    EXPECT_NEAR(released, 1000 + 80, 0.5); // 1:1 from where the pan began, at the first move
    wait(0.2);
    EXPECT_GT(scrollView.contentOffset().y, released + 50);
    EXPECT_TRUE(scrollView.isDecelerating());
    wait(5);
    EXPECT_FALSE(scrollView.isDecelerating());
    EXPECT_LT(scrollView.contentOffset().y, 4000 - 480);
    EXPECT_EQ(delegate_.count("didEndDecelerating"), 1);

    // Flung hard at the top it springs back onto the edge.
    drag({160, 100}, {160, 400}, 5);
    wait(5);
    EXPECT_EQ(scrollView.contentOffset(), (Point{0, 0}));
    EXPECT_EQ(delegate_.count("didEndDecelerating"), 2);
}

TEST_F(ScrollViewTest, DraggingPastTheEdgeMovesAtHalfRateWithBounces)
{
    struct Case {
        bool bounces;
        float offsetAtRelease;
    };
    // From 60 points down, the finger travels 150 after the pan began: 60 to the edge, then 90.
    for (auto [bounces, offsetAtRelease] : {Case{true, -45}, Case{false, 0}}) {
        SCOPED_TRACE(bounces);
        auto& scrollView = show({320, 480}, {320, 2000});
        scrollView.setBounces(bounces);
        scrollView.setContentOffset({0, 60});
        slowDrag({160, 100}, {160, 260}, false);
        EXPECT_NEAR(scrollView.contentOffset().y, offsetAtRelease, 1.5);
        touch({{1, TouchPhase::Ended, {160, 260}}});
        wait(2);
        EXPECT_EQ(scrollView.contentOffset(), (Point{0, 0}));
        delegate_ = {};
    }
}

// Insets widen the range the offset rests in: the content may sit below a bar at the top and
// above one at the bottom. From offset 0 the finger travels 150 points after the pan began: 64
// to the inset's edge, then 86 past it.
TEST_F(ScrollViewTest, ContentInsetsMoveTheEdgesOfDraggingAndComingToRest)
{
    struct Case {
        bool bounces;
        float offsetAtRelease;
    };
    const ui::EdgeInsets inset{64, 0, 44, 0};
    for (auto [bounces, offsetAtRelease] : {Case{true, -64 - 43}, Case{false, -64}}) {
        SCOPED_TRACE(bounces);
        auto& scrollView = show({320, 480}, {320, 2000});
        scrollView.setBounces(bounces);
        scrollView.setContentInset(inset);
        EXPECT_EQ(scrollView.contentOffset(), (Point{0, 0})); // setting the inset moves nothing
        EXPECT_EQ(scrollView.contentInset(), inset);

        slowDrag({160, 100}, {160, 260}, false);
        EXPECT_NEAR(scrollView.contentOffset().y, offsetAtRelease, 1.5);
        touch({{1, TouchPhase::Ended, {160, 260}}});
        wait(2);
        EXPECT_EQ(scrollView.contentOffset(), (Point{0, -64}));

        // Flung hard both ways, it comes to rest on the far edges of the insets.
        for (int i = 0; i < 3; ++i) {
            drag({160, 450}, {160, 50}, 4);
            wait(0.1);
        }
        wait(5);
        EXPECT_EQ(scrollView.contentOffset(), (Point{0, 2000 - 480 + 44}));
        for (int i = 0; i < 3; ++i) {
            drag({160, 50}, {160, 450}, 4);
            wait(0.1);
        }
        wait(5);
        EXPECT_EQ(scrollView.contentOffset(), (Point{0, -64}));
        delegate_ = {};
    }
}

// What lies under the insets does not count as shown; programmatic scrolling stays within the limits.
TEST_F(ScrollViewTest, ScrollingFromCodeKeepsToTheInsetLimits)
{
    struct Case {
        Rect rect;
        Point expected;
    };
    const Case cases[] = {
        {{{0, 300}, {320, 40}}, {0, 300 - 64}},         // above: it comes to just below the top inset
        {{{0, 1000}, {320, 40}}, {0, 1040 - 480 + 44}}, // below: to just above the bottom inset
        {{{0, 0}, {320, 40}}, {0, -64}},                // the very top: the whole inset shows
        {{{0, 1990}, {320, 10}}, {0, 1564}},            // the very end
    };
    for (const auto& [rect, expected] : cases) {
        SCOPED_TRACE(testing::Message() << rect.origin.y);
        auto& scrollView = show({320, 480}, {320, 2000});
        scrollView.setContentInset({64, 0, 44, 0});
        scrollView.setContentOffset({0, 500});
        scrollView.scrollRectToVisible(rect, false);
        EXPECT_EQ(scrollView.contentOffset(), expected);
    }

    auto& scrollView = show({320, 480}, {320, 2000});
    scrollView.setContentInset({64, 0, 44, 0});
    scrollView.setContentOffset({0, -500}, true);
    wait(0.5);
    EXPECT_EQ(scrollView.contentOffset(), (Point{0, -64}));
    scrollView.setContentOffset({0, 5000}, true);
    wait(0.5);
    EXPECT_EQ(scrollView.contentOffset(), (Point{0, 1564}));
}

TEST_F(ScrollViewTest, PinchZoomsAboutItsMidpointWithinTheLimits)
{
    auto& content = showZooming(1, 3);
    auto& scrollView = *scroll_;
    Point midpoint{160, 240};
    pinch(midpoint, 60, 300);

    EXPECT_EQ(scrollView.zoomScale(), 3);
    EXPECT_EQ(delegate_.endZoomScales, (std::vector<float>{3}));
    EXPECT_EQ(content.transform(), ui::Transform::scale(3, 3));
    EXPECT_EQ(content.frame(), (Rect{{0, 0}, {960, 1440}}));
    EXPECT_EQ(scrollView.contentSize(), (Size{960, 1440}));
    Point underFingers = content.convertPointTo(midpoint, nullptr); // it was under them at the start
    EXPECT_NEAR(underFingers.x, midpoint.x, 0.5);
    EXPECT_NEAR(underFingers.y, midpoint.y, 0.5);
    EXPECT_GT(scrollView.offsetsWhileZooming, 0);
    EXPECT_FALSE(scrollView.isZooming());

    pinch(midpoint, 300, 20);
    EXPECT_EQ(scrollView.zoomScale(), 1);
    EXPECT_EQ(delegate_.endZoomScales, (std::vector<float>{3, 1}));
    EXPECT_EQ(scrollView.contentOffset(), (Point{0, 0}));

    scrollView.setZoomScale(10);
    EXPECT_EQ(scrollView.zoomScale(), 3);
    scrollView.setZoomScale(0.1f);
    EXPECT_EQ(scrollView.zoomScale(), 1);
}

TEST_F(ScrollViewTest, ZoomingWorksWithScrollingSwitchedOff)
{
    showZooming(1, 2);
    auto& scrollView = *scroll_;
    scrollView.setScrollEnabled(false);
    pinch({160, 240}, 100, 300);
    EXPECT_EQ(scrollView.zoomScale(), 2);

    Point before = scrollView.contentOffset();
    slowDrag({200, 300}, {100, 100});
    wait(1);
    EXPECT_EQ(scrollView.contentOffset(), before);
    EXPECT_EQ(delegate_.count("willBeginDragging"), 0);
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesTheLeastWithinTheContent)
{
    struct Case {
        Rect rect;
        Point expected;
    };
    const Case cases[] = {
        {{{150, 300}, {50, 50}}, {100, 200}},       // already in view
        {{{500, 300}, {50, 50}}, {230, 200}},       // right of the view: its right edge comes in
        {{{20, 50}, {30, 30}}, {20, 50}},           // above and left: its origin comes in
        {{{900, 1900}, {300, 300}}, {680, 1520}},   // past the content: as far as the content goes
        {{{0, 0}, {1000, 2000}}, {100, 200}},       // larger than the view, which lies inside it
        {{{120, 0}, {400, 100}}, {120, 0}},         // wider than the view: the nearest part fills it
    };
    for (const auto& [rect, expected] : cases) {
        SCOPED_TRACE(testing::Message() << rect.origin.x << "," << rect.origin.y);
        auto& scrollView = show({320, 480}, {1000, 2000});
        scrollView.setContentOffset({100, 200});
        delegate_ = {};
        scrollView.scrollRectToVisible(rect, false);
        EXPECT_EQ(scrollView.contentOffset(), expected);
        EXPECT_EQ(delegate_.scrolls, expected == (Point{100, 200}) ? 0 : 1);
    }
}

TEST_F(ScrollViewTest, AnimatedScrollRectToVisibleArrivesAndReports)
{
    auto& scrollView = show({320, 480}, {1000, 2000});
    scrollView.scrollRectToVisible({{600, 900}, {100, 100}}, true);
    EXPECT_EQ(scrollView.contentOffset(), (Point{0, 0}));
    wait(0.15);
    EXPECT_GT(scrollView.contentOffset().x, 0);
    EXPECT_LT(scrollView.contentOffset().x, 380);
    EXPECT_EQ(delegate_.count("didEndScrollingAnimation"), 0);
    wait(0.2);
    EXPECT_EQ(scrollView.contentOffset(), (Point{380, 520}));
    EXPECT_EQ(delegate_.count("didEndScrollingAnimation"), 1);
    EXPECT_GT(scrollView.offsets.size(), 10u);
}

// Inside a view animation block the model changes at once and only the drawing moves.
TEST_F(ScrollViewTest, ZoomScaleInsideAnimationBlockAnimatesTheDrawing)
{
    auto& content = showZooming(1, 3);
    auto& scrollView = *scroll_;
    ui::ViewAnimation::begin();
    ui::ViewAnimation::setDuration(0.3);
    scrollView.setZoomScale(2);
    ui::ViewAnimation::commit();

    EXPECT_EQ(scrollView.zoomScale(), 2);
    EXPECT_EQ(content.transform(), ui::Transform::scale(2, 2));
    EXPECT_EQ(content.center(), (Point{320, 480}));
    EXPECT_EQ(scrollView.contentOffset(), (Point{160, 240})); // the centre stayed where it was
    EXPECT_EQ(content.presentation().transform, ui::Transform::identity());

    wait(0.15);
    float drawnScale = content.presentation().transform.a;
    EXPECT_GT(drawnScale, 1);
    EXPECT_LT(drawnScale, 2);
    float drawnOffset = scrollView.presentation().bounds.origin.x;
    EXPECT_GT(drawnOffset, 0);
    EXPECT_LT(drawnOffset, 160);

    wait(0.2);
    EXPECT_EQ(content.presentation().transform, content.transform());
    EXPECT_EQ(content.presentation().center, content.center());
    EXPECT_EQ(scrollView.presentation().bounds, scrollView.bounds());

    scrollView.setZoomScale(1, true);
    EXPECT_EQ(content.transform(), ui::Transform::identity());
    EXPECT_TRUE(delegate_.endZoomScales.empty());
    wait(0.35);
    EXPECT_EQ(delegate_.endZoomScales, (std::vector<float>{1}));
}

} // namespace

// A delegate that takes the scroll view out of the tree in one callback, as a controller
// rebuilding its screen does; the tree owned the view, so it dies unless something keeps it.
class RemovingDelegate : public RecordingDelegate {
public:
    std::string removeOn;
    std::weak_ptr<ui::View> scrollView;
    int callbacksOnDeadView = 0;

    void scrollViewDidScroll(ui::ScrollView& s) override { act("didScroll", s, [&] { RecordingDelegate::scrollViewDidScroll(s); }); }
    void scrollViewWillBeginDragging(ui::ScrollView& s) override
    {
        act("willBeginDragging", s, [&] { RecordingDelegate::scrollViewWillBeginDragging(s); });
    }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool decelerate) override
    {
        act("didEndDragging", s, [&] { RecordingDelegate::scrollViewDidEndDragging(s, decelerate); });
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView& s) override
    {
        act("willBeginDecelerating", s, [&] { RecordingDelegate::scrollViewWillBeginDecelerating(s); });
    }
    void scrollViewDidEndDecelerating(ui::ScrollView& s) override
    {
        act("didEndDecelerating", s, [&] { RecordingDelegate::scrollViewDidEndDecelerating(s); });
    }

private:
    template <typename Record>
    void act(const std::string& name, ui::ScrollView& s, Record record)
    {
        if (scrollView.expired()) {
            ++callbacksOnDeadView;
            return;
        }
        record();
        if (name == removeOn) {
            removeOn.clear();
            s.removeFromSuperview();
        }
    }
};

TEST_F(ScrollViewTest, ADelegateMayRemoveTheScrollViewFromAnyCallback)
{
    for (std::string callback : {"didScroll", "didEndDragging", "willBeginDecelerating", "didEndDecelerating"}) {
        SCOPED_TRACE(callback);
        RemovingDelegate delegate;
        auto& scrollView = showPages(320, 5);
        scrollView.setDelegate(&delegate);
        delegate.scrollView = scrollView.weak_from_this();
        slowDrag({300, 200}, {100, 200}, false);
        delegate.removeOn = callback;
        // A drag that stops a settle ends that deceleration first.
        touch({{1, TouchPhase::Ended, {100, 200}}});
        wait(0.1);
        slowDrag({300, 200}, {200, 200});
        wait(1);
        EXPECT_TRUE(delegate.scrollView.expired());
        EXPECT_EQ(delegate.callbacksOnDeadView, 0);
        EXPECT_FALSE(base::RunLoop::main().nextTimerDate()) << "a frame timer outlived its scroll view";
        window_.reset();
        base::RunLoop::main().reset();
    }
}

TEST_F(ScrollViewTest, ADragThatEndsADecelerationWhoseDelegateRemovesTheViewNeverBegins)
{
    RemovingDelegate delegate;
    auto& scrollView = showPages(320, 5);
    auto kept = std::static_pointer_cast<ui::ScrollView>(scrollView.shared_from_this());
    scrollView.setDelegate(&delegate);
    delegate.scrollView = kept;
    slowDrag({300, 200}, {100, 200});
    wait(0.1);
    delegate.events.clear();
    delegate.removeOn = "didEndDecelerating";
    slowDrag({300, 200}, {200, 200}, false);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"didEndDecelerating"}));
    EXPECT_FALSE(kept->isDragging());
    EXPECT_FALSE(kept->isDecelerating());
}
