/*
 * Checks drawn pixels in two ways. The first tests build a small view tree, draw it once into an
 * off-screen picture at two pixels per point, and compare colours, marked boxes or whole images.
 * The later ones put views in a window and draw frame after frame through one renderer, checking
 * which region each frame reports and that the pixels kept between frames match a complete
 * drawing. Those depend on order: the first frame covers the whole screen, so it must be drawn
 * before a smaller region can be expected. Views that count their draw calls show what was
 * skipped.
 */
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ScreenFixture.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QRect's own namespace,
// the global one; inside the unnamed namespace below, failures would no longer be printed this
// way.
void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}

using ui::Color;
using ui::Rect;
using ui::View;

namespace {

// Opaque white with its alpha byte set, because QImage::pixel returns alpha too and the
// comparisons are of the whole value.
constexpr QRgb kWhite = 0xffffffff;

// Counts how often it was asked to draw.
class CountingView : public View {
public:
    using View::View;
    // Paints nothing itself: a view of this class shows only if it is given a background colour,
    // yet is counted either way.
    void draw(ui::GraphicsContext&) override { ++draws; }
    int draws = 0;
};

std::shared_ptr<View> colouredView(Rect frame, Color colour)
{
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(colour);
    return view;
}

// The QImage comes back by value and shares its data until one side is written to, so a result can
// be kept and compared with a later one.
QImage pixelsOf(const media::Image& image)
{
    return image.pixels().image;
}

// The tree drawn into a fresh picture at scale 2.
QImage renderedAtScaleTwo(View& root)
{
    // Only the size of the root's bounds counts here, so a 40 x 40 point root gives 80 x 80
    // pixels.
    ui::ImageContext context(root.bounds().size, true, 2);
    root.renderInContext(context.context());
    return pixelsOf(context.image());
}

// The box around the pixels that differ from the colour, and how many they are.
struct Marked {
    QRect box;
    int count = 0;
};

// Compares exactly, alpha included, so even a faintly blended edge pixel is marked. With nothing
// marked the box stays equal to QRect(). The box alone would not reveal holes; a count equal to
// its width times height shows that it is filled.
Marked pixelsOtherThan(const QImage& image, QRgb colour)
{
    Marked marked;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour) {
                marked.box |= QRect(x, y, 1, 1);
                ++marked.count;
            }
        }
    }
    return marked;
}

// Ignores alpha. The tolerance of one absorbs rounding in blends: half of 255 is 127.5, which may
// end up as 127 or 128.
bool sameRgb(QRgb a, QRgb b, int tolerance = 1)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Width and height are in pixels; scale is pixels per point, so 20 x 20 at scale 2 measures 10 x
// 10 points. A failed decode is reported with EXPECT, since ASSERT cannot be used in a function
// that returns a value, and an empty image is handed on.
media::Image gradientPicture(int width, int height, bool withAlpha, float scale)
{
    auto picture = media::Image::fromData(testsupport::pngBytes(width, height, withAlpha), scale);
    EXPECT_TRUE(picture);
    return picture.value_or(media::Image());
}

std::string pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::shared_ptr<View> whiteRoot()
{
    return colouredView({{0, 0}, {40, 40}}, Color::white());
}

} // namespace

// Five points become pixel 10, and ten points span 20 pixels, so the last is 29. QRect built from
// two points includes both corners. The count of 400 is 20 x 20: no holes and no softened edge
// outside.
TEST(RenderingTest, ATenPointRedSquareAtFiveCoversExactlyPixelsTenToTwentyNine)
{
    auto root = whiteRoot();
    root->addSubview(colouredView({{5, 5}, {10, 10}}, Color::red()));

    QImage pixels = renderedAtScaleTwo(*root);

    ASSERT_EQ(pixels.size(), QSize(80, 80));
    Marked red = pixelsOtherThan(pixels, kWhite);
    EXPECT_EQ(red.box, QRect(QPoint(10, 10), QPoint(29, 29)));
    EXPECT_EQ(red.count, 400);
    EXPECT_EQ(pixels.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(29, 29), qRgb(255, 0, 0));
}

TEST(RenderingTest, ARoundedRectangleLeavesItsCornersAndAGradientRunsTopToBottom)
{
    // Passing false here leaves undrawn pixels transparent, which the corner checks rely on. The
    // picture is 40 x 40 pixels and the radius 16, so (0, 0) and (39, 39) lie outside the curve
    // while (20, 0) is on the straight part of the top edge.
    ui::ImageContext picture({20, 20}, false, 2);
    Rect box{{0, 0}, {20, 20}};
    picture.context().fillPath(ui::Path::roundedRect(box, 8),
                               ui::LinearGradient::vertical(box, Color::red(), Color::blue()));
    QImage pixels = pixelsOf(picture.image());

    EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(39, 39)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(20, 0)), 255);
    // Sampled near the ends, not at them: about a sixteenth of the way down, red has only fallen
    // to roughly 239.
    EXPECT_GT(qRed(pixels.pixel(20, 2)), 200);
    EXPECT_GT(qBlue(pixels.pixel(20, 37)), 200);
}

TEST(RenderingTest, AlphaClippingTransformsAndHidingShapeWhatIsDrawn)
{
    const struct {
        std::string name;
        std::function<void(View& root)> build;
        QRect expectedBox; // of the pixels that are not white
        QRgb expectedCentre;
    } cases[] = {
        {"alpha", [](View& root) {
             auto red = colouredView({{5, 5}, {10, 10}}, Color::red());
             red->setAlpha(0.5f);
             root.addSubview(red);
         }, QRect(10, 10, 20, 20), qRgb(255, 128, 128)},
        {"alpha of parent and child multiply", [](View& root) {
             // 0.5 x 0.5 leaves a quarter of red over white, so green and blue are 255 x 0.75,
             // about 191.
             auto parent = std::make_shared<View>(Rect{{5, 5}, {10, 10}});
             parent->setAlpha(0.5f);
             auto red = colouredView({{0, 0}, {10, 10}}, Color::red());
             red->setAlpha(0.5f);
             parent->addSubview(red);
             root.addSubview(parent);
         }, QRect(10, 10, 20, 20), qRgb(255, 191, 191)},
        {"clipping parent", [](View& root) {
             // In the root's space the child covers 0 to 30 points, and the clip keeps 5 to 15 of
             // it, pixels 10 to 29. The next case has the same views without the clip and expects
             // all 60 pixels a side.
             auto parent = std::make_shared<View>(Rect{{5, 5}, {10, 10}});
             parent->setClipsToBounds(true);
             parent->addSubview(colouredView({{-5, -5}, {30, 30}}, Color::red()));
             root.addSubview(parent);
         }, QRect(10, 10, 20, 20), qRgb(255, 0, 0)},
        {"parent not clipping", [](View& root) {
             auto parent = std::make_shared<View>(Rect{{5, 5}, {10, 10}});
             parent->addSubview(colouredView({{-5, -5}, {30, 30}}, Color::red()));
             root.addSubview(parent);
         }, QRect(0, 0, 60, 60), qRgb(255, 0, 0)},
        {"scale transform about the centre", [](View& root) {
             // The centre is (15, 15); doubling about it gives 5 to 25 points, pixels 10 to 49.
             // Scaling about the origin of the frame would put the box elsewhere.
             auto red = colouredView({{10, 10}, {10, 10}}, Color::red());
             red->setTransform(ui::Transform::scale(2, 2));
             root.addSubview(red);
         }, QRect(10, 10, 40, 40), qRgb(255, 0, 0)},
        {"hidden parent", [](View& root) {
             auto parent = std::make_shared<View>(Rect{{5, 5}, {10, 10}});
             parent->setHidden(true);
             parent->addSubview(colouredView({{0, 0}, {10, 10}}, Color::red()));
             root.addSubview(parent);
         }, QRect(), kWhite},
        {"transparent parent", [](View& root) {
             // The child is itself opaque, so only the parent's alpha can keep it off the picture.
             auto parent = std::make_shared<View>(Rect{{5, 5}, {10, 10}});
             parent->setAlpha(0);
             parent->addSubview(colouredView({{0, 0}, {10, 10}}, Color::red()));
             root.addSubview(parent);
         }, QRect(), kWhite},
    };
    for (const auto& test : cases) {
        auto root = whiteRoot();
        test.build(*root);

        QImage pixels = renderedAtScaleTwo(*root);

        Marked marked = pixelsOtherThan(pixels, kWhite);
        EXPECT_EQ(marked.box, test.expectedBox) << test.name;
        EXPECT_EQ(marked.count, test.expectedBox.width() * test.expectedBox.height()) << test.name;
        // An empty box has no centre to sample, so those cases look at a pixel where the child
        // would have been.
        QPoint centre = test.expectedBox.isEmpty() ? QPoint(20, 20) : test.expectedBox.center();
        EXPECT_TRUE(sameRgb(pixels.pixel(centre), test.expectedCentre))
            << test.name << ": " << std::hex << pixels.pixel(centre);
    }
}

TEST(RenderingTest, APictureMeetingThePixelsOneToOneIsCopiedToTheNearestPixelAndAScaledOneFiltered)
{
    auto picture = gradientPicture(20, 20, false, 2); // 10 x 10 points
    QImage source = pixelsOf(picture);
    auto root = whiteRoot();
    auto view = std::make_shared<probe::PictureView>(Rect{{5, 5}, {10, 10}}, picture);
    root->addSubview(view);

    QImage pixels = renderedAtScaleTwo(*root);
    EXPECT_EQ(pixels.copy(10, 10, 20, 20), source);
    EXPECT_EQ(pixelsOtherThan(pixels, kWhite).box, QRect(10, 10, 20, 20));

    // The left edge would fall at pixel 10.5 and is expected at 11, with every source pixel
    // unchanged; filtering at that position would mix neighbouring columns.
    view->setCenter({10.25f, 10}); // half a device pixel to the right: rounded, still sharp
    pixels = renderedAtScaleTwo(*root);
    EXPECT_EQ(pixels.copy(11, 10, 20, 20), source);

    // Twice its size, a device pixel falls between two columns of the picture.
    view->setFrame({{5, 5}, {20, 20}});
    pixels = renderedAtScaleTwo(*root);
    // The view now starts at pixel 10 with two device pixels to each source pixel. The middle of
    // pixel 12 is at 2.5 / 2 = 1.25 in the source, between the middles of columns 0 and 1 at 0.5
    // and 1.5. Copying the nearest column would give one of the two values; the margin of 2 rules
    // that out.
    int red = qRed(pixels.pixel(12, 20));
    EXPECT_GT(red, qRed(source.pixel(0, 5)) + 2);
    EXPECT_LT(red, qRed(source.pixel(1, 5)) - 2);
}

// Large pictures with alpha are blitted part by part, skipping what is clear: a frame (with a dot
// in its clear middle and a translucent edge) must come out as drawing it whole does.
TEST(RenderingTest, AFramePictureBlittedPartByPartLooksAsDrawnWhole)
{
    QImage art(256, 256, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter painter(&art);
        painter.fillRect(0, 0, 256, 20, QColor(200, 30, 30));
        painter.fillRect(0, 236, 256, 20, QColor(30, 200, 30, 128));
        painter.fillRect(0, 0, 20, 256, QColor(30, 30, 200, 200));
        painter.fillRect(240, 0, 16, 256, QColor(200, 200, 30));
        painter.fillRect(127, 127, 3, 3, QColor(0, 0, 0, 90));
    }
    auto picture = media::Image::fromData(pngOf(art), 2);
    ASSERT_TRUE(picture);
    auto root = colouredView({{0, 0}, {140, 140}}, Color::purple());
    // 256 pixels at scale 2 are 128 points, so the frame matches the picture pixel for pixel,
    // starting at pixel 12.
    root->addSubview(std::make_shared<probe::PictureView>(Rect{{6, 6}, {128, 128}}, *picture));

    QImage pixels = renderedAtScaleTwo(*root);

    QImage expected(280, 280, QImage::Format_RGB32);
    expected.fill(QColor::fromRgbF(0.5f, 0, 0.5f));
    // Draws the decoded picture, not the art it came from, so that rounding in the PNG round trip
    // affects both sides alike. The temporary painter ends with this statement, before the
    // comparison.
    QPainter(&expected).drawImage(12, 12, pixelsOf(*picture));
    EXPECT_EQ(pixels, expected);
}

// A view may be skipped only if nothing of it can show: a cover one point short or half
// transparent must leave it drawn. The clipped-away view lies wholly outside its clipping parent,
// and the one added after the cover must be drawn each time.
TEST(RenderingTest, ViewsUnderAnOpaqueCoverOrClippedAwayAreNotDrawn)
{
    const struct {
        std::string name;
        Rect coverFrame;
        float coverAlpha;
        bool underDrawn;
    } cases[] = {
        {"opaque cover over everything", {{0, 0}, {40, 40}}, 1, false},
        {"translucent cover", {{0, 0}, {40, 40}}, 0.5f, true},
        {"cover leaving a strip", {{0, 0}, {40, 39}}, 1, true},
    };
    for (const auto& test : cases) {
        auto root = whiteRoot();
        auto under = std::make_shared<CountingView>(Rect{{0, 0}, {40, 40}});
        under->setBackgroundColor(Color::red());
        root->addSubview(under);
        auto cover = colouredView(test.coverFrame, Color::blue());
        cover->setAlpha(test.coverAlpha);
        root->addSubview(cover);
        auto clipper = std::make_shared<View>(Rect{{0, 0}, {10, 10}});
        clipper->setClipsToBounds(true);
        auto clippedAway = std::make_shared<CountingView>(Rect{{20, 20}, {5, 5}});
        clipper->addSubview(clippedAway);
        root->addSubview(clipper);
        auto onTop = std::make_shared<CountingView>(Rect{{30, 30}, {5, 5}});
        root->addSubview(onTop);

        QImage pixels = renderedAtScaleTwo(*root);

        EXPECT_EQ(under->draws, test.underDrawn ? 1 : 0) << test.name;
        EXPECT_EQ(clippedAway->draws, 0) << test.name;
        EXPECT_EQ(onTop->draws, 1) << test.name;
        // This pixel is point (10, 10), under the cover in all three cases. It is pure blue only
        // when the cover is opaque; otherwise the red below shows through.
        EXPECT_EQ(pixels.pixel(20, 20) == qRgb(0, 0, 255), test.coverAlpha == 1) << test.name;
    }
}

namespace {

class ScreenRendererTest : public probe::ScreenFixture {};

} // namespace

TEST_F(ScreenRendererTest, AnIdleScreenDrawsNothingAndAChangeDrawsOnlyItsRegion)
{
    auto left = std::make_shared<CountingView>(Rect{{10, 10}, {50, 50}});
    left->setBackgroundColor(Color::red());
    auto right = std::make_shared<CountingView>(Rect{{200, 300}, {50, 50}});
    window_->addSubview(left);
    window_->addSubview(right);

    // The first frame draws the whole screen and the second, with nothing changed, draws nothing,
    // so each view is counted once after both.
    EXPECT_EQ(frame().boundingBox(), screen_.bounds());
    EXPECT_TRUE(frame().isEmpty());
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 1);

    left->setBackgroundColor(Color::blue());
    auto drawn = frame();
    EXPECT_EQ(drawn.rects(), std::vector<Rect>{left->frame()});
    EXPECT_EQ(left->draws, 2);
    EXPECT_EQ(right->draws, 1);
    EXPECT_EQ(screenPixels().pixel(20, 20), qRgb(0, 0, 255));

    QImage before = screenPixels();
    // The region must take in the old place, 10 to 60, and the new one, 20 to 70, hence 60 points
    // wide. Without the old place a strip of the former picture would remain.
    left->setCenter({45, 35}); // 10 points to the right
    drawn = frame();
    EXPECT_EQ(drawn.boundingBox(), (Rect{{10, 10}, {60, 50}}));
    EXPECT_EQ(right->draws, 1);
    QImage after = screenPixels();
    // The view on the right has no background, so only the moved square differs from white: point
    // (20, 10) is pixel (40, 20).
    EXPECT_EQ(pixelsOtherThan(after, kWhite).box, QRect(40, 20, 100, 100));
    EXPECT_EQ(after.copy(0, 200, 640, 760), before.copy(0, 200, 640, 760));
}

TEST_F(ScreenRendererTest, AWindowThatGoesAwayLeavesNoPictureBehind)
{
    // Uses up the frame that covers the whole screen, so that the later ones report only the
    // popup's area.
    frame();
    auto popup = std::make_shared<ui::Window>(Rect{{100, 100}, {50, 50}});
    popup->setBackgroundColor(Color::green());
    popup->makeKeyAndVisible();
    frame();
    EXPECT_EQ(screenPixels().pixel(250, 250), qRgb(0, 255, 0));

    // No close() here: letting go of the pointer must be enough to take the window off the screen
    // and have its area drawn again.
    popup.reset();
    EXPECT_EQ(frame().boundingBox(), (Rect{{100, 100}, {50, 50}}));
    EXPECT_EQ(screenPixels().pixel(250, 250), kWhite);

    // Closed but still held (an alert kept for later): gone from the screen and from the keys.
    auto alert = std::make_shared<ui::Window>(Rect{{100, 100}, {50, 50}});
    alert->setBackgroundColor(Color::green());
    alert->makeKeyAndVisible();
    frame();
    alert->close();
    EXPECT_EQ(ui::Application::shared().keyWindow(), window_.get());
    EXPECT_EQ(frame().boundingBox(), (Rect{{100, 100}, {50, 50}}));
    EXPECT_EQ(screenPixels().pixel(250, 250), kWhite);
}

// While something moves, a scaled picture is drawn unfiltered where it is drawn again; the first
// frame after the movement draws all of that exactly, as a full redraw would.
TEST_F(ScreenRendererTest, PicturesDrawnApproximatelyDuringMovementAreDrawnExactlyOnceItStops)
{
    // Drawn at twice its size, the picture is filtered only when drawn exactly.
    window_->addSubview(std::make_shared<probe::PictureView>(Rect{{20, 20}, {40, 40}}, gradientPicture(40, 40, true, 2)));
    // Starts left of the picture and crosses it. Being half transparent, it needs the picture
    // beneath it drawn again.
    auto mover = colouredView({{5, 35}, {10, 10}}, Color::blue());
    mover->setAlpha(0.5f);
    window_->addSubview(mover);
    frame();

    ui::ViewAnimation::animate(1, [&] { mover->setCenter({80, 40}); }); // passes over the picture
    for (int step = 0; step < 3; ++step) {
        base::RunLoop::main().advance(*clock_, 0.25);
        frame();
        EXPECT_TRUE(renderer_.wantsAnotherFrame());
    }
    // The fourth quarter of a second completes the one-second animation. The frame after it must
    // also redraw parts of the picture the mover has already left, since they were last drawn
    // unfiltered.
    base::RunLoop::main().advance(*clock_, 0.25);
    frame();

    EXPECT_FALSE(renderer_.wantsAnotherFrame());
    // Taken before renderAll draws everything, so the comparison is with what the separate frames
    // left behind.
    QImage framed = screenPixels();
    EXPECT_EQ(framed, pixelsOf(renderer_.renderAll(clock_->now())));
}

// A pinch changes a picture's size frame after frame with no animation behind it: from the second
// such frame on it is drawn approximately, also when it shrinks back below its own size after
// being drawn larger, and the first frame without a change draws it exactly.
TEST_F(ScreenRendererTest, APictureResizedFrameAfterFrameByHandIsDrawnExactlyOnceTheChangesStop)
{
    // 80 pixels a side, drawn at sizes in points (two pixels each) below and above that.
    auto photo = std::make_shared<ui::ImageView>(gradientPicture(80, 80, false, 1));
    photo->setFrame({{20, 20}, {30, 30}});
    window_->addSubview(photo);
    frame();
    frame(); // at rest

    // In pixels these are 68, 76, 120, 88, 72 and 64 a side against the picture's own 80, so the
    // sizes go above it and come back below.
    const float sides[] = {34, 38, 60, 44, 36, 32};
    for (std::size_t step = 0; step < std::size(sides); ++step) {
        photo->setFrame({{20, 20}, {sides[step], sides[step]}});
        frame();
        // A single change of size is drawn exactly at once; from the second in a row the renderer
        // asks for one more frame.
        EXPECT_EQ(renderer_.wantsAnotherFrame(), step > 0) << "side " << sides[step];
    }
    // Nothing was changed before this frame, so whatever it draws is the exact drawing still owed.
    EXPECT_FALSE(frame().isEmpty()) << "the exact drawing";
    EXPECT_FALSE(renderer_.wantsAnotherFrame());
    EXPECT_EQ(screenPixels(), pixelsOf(renderer_.renderAll(clock_->now())));
}

TEST_F(ScreenRendererTest, ViewsSideBySideCoveringAChangeAreDrawnApartWithNothingUnderThem)
{
    // Neither cover hides this view alone, but together they do: 100.5 and 219.5 points make 320,
    // and the seam falls on a whole pixel, 201. The translucent view across the seam hides
    // nothing, yet must blend correctly on both sides.
    auto under = std::make_shared<CountingView>(screen_.bounds());
    under->setBackgroundColor(Color::red());
    window_->addSubview(under);
    window_->addSubview(colouredView({{0, 0}, {100.5f, 480}}, Color::blue()));
    window_->addSubview(colouredView({{100.5f, 0}, {219.5f, 480}}, Color::green()));
    auto across = colouredView({{50, 50}, {100, 100}}, Color::white());
    across->setAlpha(0.5f);
    window_->addSubview(across);

    frame();

    // Read before the tree is drawn a second time below, which is a separate pass over the same
    // views.
    EXPECT_EQ(under->draws, 0);
    ui::ImageContext whole(screen_.bounds().size, true, 2);
    window_->renderInContext(whole.context());
    EXPECT_EQ(screenPixels(), pixelsOf(whole.image()));
}
