#include "workbench/photo/PhotoScrollView.h"

#include "platform/media/Image.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/ui/RecordingView.h"
#include "tests/platform/ui/TouchTestFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::Point;
using ui::Rect;
using ui::Size;
using ui::TouchPhase;

constexpr Rect kWindowFrame{{0, 0}, {320, 480}};

// A photo as the main screen gives it: decoded from a real JPEG, at scale 1.
media::Image photoOfSize(int width, int height)
{
    auto picture = media::Image::fromData(testsupport::jpegBytes(width, height));
    EXPECT_TRUE(picture.has_value());
    return picture.value_or(media::Image());
}

void expectNear(Point actual, Point expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class PhotoScrollViewTest : public touchtest::TouchTestFixture {
protected:
    void TearDown() override
    {
        ui::AnimatingViews::clear();
        TouchTestFixture::TearDown();
    }

    PhotoScrollView& showPhotoView()
    {
        return *add(std::make_shared<PhotoScrollView>(kWindowFrame));
    }

    PhotoScrollView& showPhoto(int width, int height)
    {
        auto& photoView = showPhotoView();
        photoView.loadImageView(photoOfSize(width, height));
        return photoView;
    }

    // Finger 1 holds still while finger 2 moves away from it or towards it, so that every move
    // event carries a single moving touch on the photo view, as a real pinch often does.
    void pinch(Point still, float fromDistance, float toDistance, int steps = 10)
    {
        auto moving = [&](float distance) { return Point{still.x + distance, still.y}; };
        send({{1, TouchPhase::Began, still}, {2, TouchPhase::Began, moving(fromDistance)}});
        for (int i = 1; i <= steps; ++i) {
            wait(kFrame);
            move(2, moving(fromDistance + (toDistance - fromDistance) * float(i) / float(steps)));
        }
        send({{1, TouchPhase::Ended, still}, {2, TouchPhase::Ended, moving(toDistance)}});
    }
};

TEST_F(PhotoScrollViewTest, EmptyViewHoldsOnlyItsImageViewAndDoesNotZoom)
{
    auto& photoView = showPhotoView();
    ui::ImageView* imageView = photoView.imageView();
    ASSERT_NE(imageView, nullptr);
    EXPECT_FALSE(photoView.hasPhoto());
    EXPECT_EQ(photoView.delegate(), &photoView);
    EXPECT_FALSE(photoView.isScrollEnabled());
    EXPECT_FALSE(photoView.showsHorizontalScrollIndicator());
    EXPECT_FALSE(photoView.showsVerticalScrollIndicator());
    EXPECT_TRUE(photoView.clipsToBounds());
    ASSERT_EQ(photoView.subviews().size(), 1u);
    EXPECT_EQ(photoView.subviews().front().get(), imageView);
    EXPECT_EQ(imageView->frame(), photoView.bounds());
    EXPECT_EQ(imageView->contentMode(), ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(photoView.viewForZoomingInScrollView(photoView), imageView);

    pinch({60, 240}, 60, 200);
    EXPECT_EQ(photoView.zoomScale(), 1);
    EXPECT_EQ(imageView->frame(), photoView.bounds());
}

// The limits come from how much the picture was shrunk to fit the window: zooming in stops at the
// picture's own size, and a picture smaller than the window shows at that size, in its middle.
TEST_F(PhotoScrollViewTest, LoadingSetsTheZoomLimitsFromTheFitOfThePicture)
{
    struct Case {
        int width, height;
        float maximum;
        float zoom;
        Rect shownInWindow;
        Point offset;
    };
    const Case cases[] = {
        {1536, 1152, 4.8f, 1, {{0, 120}, {320, 240}}, {0, 0}}, // letterboxed, centred vertically
        {320, 480, 1, 1, {{0, 0}, {320, 480}}, {0, 0}},        // exactly the window: f = 1
        {160, 120, 0.5f, 0.5f, {{80, 180}, {160, 120}}, {-80, -120}}, // zoom 1 is past the maximum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        auto& photoView = showPhoto(c.width, c.height);
        const ui::ImageView& imageView = *photoView.imageView();

        EXPECT_TRUE(photoView.hasPhoto());
        ASSERT_TRUE(imageView.image().has_value());
        EXPECT_EQ(imageView.image()->pixelSize(), (media::Image::PixelSize{c.width, c.height}));
        EXPECT_FLOAT_EQ(photoView.minimumZoomScale(), 0.3f);
        EXPECT_FLOAT_EQ(photoView.maximumZoomScale(), c.maximum);
        EXPECT_FLOAT_EQ(photoView.zoomScale(), c.zoom);
        Rect shown = imageView.convertRectTo(imageView.imageRect(), nullptr);
        expectNear(shown.origin, c.shownInWindow.origin);
        EXPECT_NEAR(shown.width(), c.shownInWindow.width(), 0.01f);
        EXPECT_NEAR(shown.height(), c.shownInWindow.height(), 0.01f);
        expectNear(photoView.contentOffset(), c.offset);
        photoView.removeFromSuperview();
    }
}

// The finger's distance from the photo's centre is measured in the photo view's own (scrolled)
// space, so it also holds when zooming has moved the content offset.
TEST_F(PhotoScrollViewTest, OneFingerDragMovesThePhotoByExactlyTheFingersTravel)
{
    struct Case {
        const char* name;
        float zoom;
        Point from, to;
    };
    const Case cases[] = {
        {"from the photo's centre", 1, {160, 240}, {210, 300}},
        {"from off centre", 1, {40, 400}, {10, 90}},
        {"out of the window", 1, {300, 20}, {20, 470}},
        {"zoomed in, content scrolled", 2, {100, 100}, {150, 50}},
        {"zoomed out, content centred", 0.5f, {200, 300}, {120, 330}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& photoView = showPhoto(1536, 1152);
        photoView.setZoomScale(c.zoom);
        ui::ImageView& imageView = *photoView.imageView();
        Point centre = imageView.center();
        Point offset = photoView.contentOffset();

        drag(1, c.from, c.to, 8);

        EXPECT_NEAR(photoView.xDistance(), centre.x - (c.from.x + offset.x), 0.01f);
        EXPECT_NEAR(photoView.yDistance(), centre.y - (c.from.y + offset.y), 0.01f);
        expectNear(imageView.center(), {centre.x + c.to.x - c.from.x, centre.y + c.to.y - c.from.y});
        EXPECT_EQ(photoView.contentOffset(), offset);
        EXPECT_FLOAT_EQ(photoView.zoomScale(), c.zoom);
        photoView.removeFromSuperview();
    }
}

// Two fingers zoom between the limits without dragging the photo: a photo the finger moved earlier
// stays moved by as much, scaled with the zoom, and the end of the pinch keeps the scale it reached.
TEST_F(PhotoScrollViewTest, PinchZoomsWithinTheLimitsAndNeverDragsThePhoto)
{
    struct Case {
        const char* name;
        float fromDistance, toDistance;
        float zoom;
    };
    const Case cases[] = {
        {"in, within the limits", 100, 200, 2},
        {"in, past the maximum", 60, 300, 4.8f},
        {"out, past the minimum", 300, 20, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& photoView = showPhoto(1536, 1152);
        ui::ImageView& imageView = *photoView.imageView();
        drag(1, {160, 240}, {100, 200}, 4); // the photo is off its zoom position before the pinch
        float xDistance = photoView.xDistance();
        float yDistance = photoView.yDistance();

        pinch({10, 240}, c.fromDistance, c.toDistance);

        float zoom = photoView.zoomScale();
        EXPECT_NEAR(zoom, c.zoom, 1e-4f);
        EXPECT_GE(zoom, photoView.minimumZoomScale());
        EXPECT_LE(zoom, photoView.maximumZoomScale());
        expectNear(imageView.frame().origin, {-60 * zoom, -40 * zoom});
        EXPECT_NEAR(imageView.frame().width(), 320 * zoom, 0.01f);
        EXPECT_NEAR(imageView.frame().height(), 480 * zoom, 0.01f);
        // Two fingers that came down together are no one-finger drag.
        EXPECT_EQ(photoView.xDistance(), xDistance);
        EXPECT_EQ(photoView.yDistance(), yDistance);

        Point centre = imageView.center();
        Point offset = photoView.contentOffset();
        wait(PhotoScrollView::kZoomSettleDuration + 0.1);
        EXPECT_FLOAT_EQ(photoView.zoomScale(), zoom);
        EXPECT_EQ(imageView.center(), centre);
        EXPECT_EQ(photoView.contentOffset(), offset);
        photoView.removeFromSuperview();
    }
}

// An end of zooming reported at another scale than the one shown is settled in a 0.3 s
// animation: the model takes the scale at once, the drawing of the photo and of the offset
// arrives when the time is over.
TEST_F(PhotoScrollViewTest, EndOfZoomingSettlesTheScaleInAThreeTenthsSecondAnimation)
{
    auto& photoView = showPhoto(1536, 1152);
    ui::ImageView& imageView = *photoView.imageView();
    photoView.setZoomScale(2);
    Point offsetAtTwo = photoView.contentOffset();

    photoView.scrollViewDidEndZooming(photoView, &imageView, 1.5f);

    EXPECT_FLOAT_EQ(photoView.zoomScale(), 1.5f);
    EXPECT_EQ(imageView.transform(), ui::Transform::scale(1.5f, 1.5f));
    expectNear(photoView.contentOffset(), {80, 120}); // the window's centre stayed on the same spot
    EXPECT_FLOAT_EQ(imageView.presentation().transform.a, 2);

    wait(0.15);
    float drawnScale = imageView.presentation().transform.a;
    EXPECT_GT(drawnScale, 1.5f);
    EXPECT_LT(drawnScale, 2);
    float drawnOffset = photoView.presentation().bounds.origin.x;
    EXPECT_GT(drawnOffset, 80);
    EXPECT_LT(drawnOffset, offsetAtTwo.x);

    wait(0.13);
    EXPECT_GT(imageView.presentation().transform.a, 1.5f + 1e-4f);

    wait(0.03);
    EXPECT_EQ(imageView.presentation().transform, imageView.transform());
    EXPECT_EQ(photoView.presentation().bounds, photoView.bounds());
}

// Along an axis where the zoomed photo is smaller than the window it is held in the middle,
// whatever offset is asked for; otherwise the offset is taken as it is.
TEST_F(PhotoScrollViewTest, OffsetCentresAPhotoSmallerThanTheWindow)
{
    struct Case {
        float zoom;
        Point requested;
        Point expected;
    };
    const Case cases[] = {
        {0.5f, {30, 40}, {-80, -120}},
        {0.3f, {0, 0}, {-112, -168}},
        {1, {30, 40}, {30, 40}},      // exactly the window's size: nothing to centre
        {2, {30, 40}, {30, 40}},
        {4.8f, {900, 1500}, {900, 1500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        auto& photoView = showPhoto(1536, 1152);
        photoView.setZoomScale(c.zoom);
        if (c.zoom < 1)
            expectNear(photoView.contentOffset(), c.expected); // the zoom itself centres

        photoView.setContentOffset(c.requested);
        expectNear(photoView.contentOffset(), c.expected);
        photoView.removeFromSuperview();
    }

    // The animated form goes through the same setter on every frame.
    auto& photoView = showPhoto(1536, 1152);
    photoView.setZoomScale(0.5f);
    photoView.setContentOffset({50, 60}, true);
    wait(0.1);
    expectNear(photoView.contentOffset(), {-80, -120});
    wait(0.4);
    expectNear(photoView.contentOffset(), {-80, -120});
}

// Decorations on the photo hear their own touches, which then travel up the chain to the photo
// view; those never move the photo. A drag that began on the photo keeps moving it over them.
TEST_F(PhotoScrollViewTest, TouchesOnADecorationAreTheDecorationsOnly)
{
    auto log = std::make_shared<std::vector<std::string>>();
    auto& photoView = showPhoto(1536, 1152);
    ui::ImageView& imageView = *photoView.imageView();
    photoView.addSubview(std::make_shared<touchtest::RecordingView>(Rect{{20, 20}, {80, 80}}, 7, log, true));
    Point centre = imageView.center();

    drag(1, {60, 60}, {200, 300}, 6);
    EXPECT_EQ(imageView.center(), centre);
    EXPECT_EQ(photoView.xDistance(), 0);
    EXPECT_EQ(photoView.yDistance(), 0);
    ASSERT_FALSE(log->empty());
    EXPECT_EQ(log->front(), "7 began 1");
    EXPECT_EQ(log->back(), "7 ended 1");

    log->clear();
    drag(1, {200, 300}, {60, 60}, 6);
    expectNear(imageView.center(), {centre.x - 140, centre.y - 240});
    EXPECT_TRUE(log->empty());
}

} // namespace
