/*
 * Draws the whole screen into an image and compares single pixels with the colours the palette
 * should give. Each test shows a panel, waits until it has stopped moving, takes one image with
 * screen() and looks up places in points with at(). Expected colours of translucent layers are
 * mixed by over(), starting from the white main window, and near() allows for small rounding
 * differences. The readability of sheet titles is measured as a contrast ratio and not by fixed
 * colours.
 */
#include "platform/media/ImagePixels.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ScreenRenderer.h"
#include "tests/platform/ui/alerts/PanelTestFixture.h"

#include <QImage>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ui::Color;

namespace {

using Titles = std::vector<std::string>;

// What the panels look like on a double-density screen over a white main window.
class PanelRenderingTest : public paneltest::PanelTestFixture {
protected:
    // The base SetUp selects the ordinary phone screen, so the double-density one must be set
    // after it; the base TearDown puts the ordinary one back. The white background gives the
    // translucent layers a known colour to lie on.
    void SetUp() override
    {
        PanelTestFixture::SetUp();
        ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
        window_->setBackgroundColor(Color::white());
    }

    // Draws the state at the test clock's present time, so a panel must have been waited for or it
    // is caught in mid-animation.
    QImage screen()
    {
        ui::ScreenRenderer renderer(ui::Screen::doubleDensityPhone());
        return renderer.renderAll(clock_->now()).pixels().image;
    }

    // The device pixel at a point of the screen.
    static QRgb at(const QImage& pixels, float x, float y) { return pixels.pixel(int(x * 2), int(y * 2)); }

    // Mixes a translucent colour onto an opaque one: black with alpha 0.5 over white gives 0.5 in
    // each channel. The alpha of under is not read, so it has to be opaque; the result is opaque
    // too and can serve as the next under.
    static Color over(Color top, Color under)
    {
        const float a = top.a;
        return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
    }

    // Compares each channel by itself on the 0 to 255 scale. An expected 0.5 becomes 128, and the
    // default tolerance then accepts 125 to 131.
    static ::testing::AssertionResult near(QRgb pixel, Color expected, int tolerance = 3)
    {
        const int r = int(std::lround(expected.r * 255)), g = int(std::lround(expected.g * 255)),
                  b = int(std::lround(expected.b * 255));
        if (std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance
            && std::abs(qBlue(pixel) - b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << qRed(pixel) << ", " << qGreen(pixel) << ", "
                                             << qBlue(pixel) << ") is not near (" << r << ", " << g << ", " << b << ")";
    }

    // Relative luminance of an sRGB pixel, for contrast ratios as accessibility guides count them.
    static double luminance(QRgb pixel)
    {
        // Undoes the sRGB curve, because luminance is a weighted sum of linear light. The three
        // weights add up to 1, so white gives 1 and black gives 0.
        auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
    }

    // The lighter pixel must come first, or the ratio drops below 1. White against black gives
    // 1.05 / 0.05 = 21, the highest value possible.
    static double contrast(QRgb lighter, QRgb darker) { return (luminance(lighter) + 0.05) / (luminance(darker) + 0.05); }

    // The colour of the screen around a panel, and the layer that a translucent panel is mixed
    // onto.
    const Color dimmed = over(ui::palette::dimming, Color::white());
};

TEST_F(PanelRenderingTest, AnAlertIsARoundedPanelWithWhiteTextAndCrispButtonsOverTheDimmedScreen)
{
    auto alert = std::make_shared<ui::AlertView>("Saved", "line1\nline2", nullptr, "OK", Titles{});
    alert->show();
    wait(kAlertFade);
    const QImage pixels = screen();
    const ui::Rect panel = alert->frame();
    // Three layers deep: the panel over the dimming over the white window.
    const Color panelColour = over(ui::palette::panel, dimmed);

    EXPECT_TRUE(near(at(pixels, 2, 2), dimmed));
    EXPECT_TRUE(near(at(pixels, panel.minX() + 4, panel.midY()), panelColour));
    // The corners are rounded away.
    EXPECT_TRUE(near(at(pixels, panel.minX(), panel.minY()), dimmed));
    // maxX and maxY lie just past the panel. Half a point back is one device pixel, which gives
    // the last pixel inside its frame.
    EXPECT_TRUE(near(at(pixels, panel.maxX() - 0.5f, panel.maxY() - 0.5f), dimmed));

    // Counts nearly white pixels in the top 40 points of the panel, where the title stands. The
    // bounds are doubled because the loops step through device pixels, and each comparison adds 0
    // or 1.
    int whiteInTitle = 0;
    for (int y = int(panel.minY()) * 2; y < int(panel.minY() + 40) * 2; ++y) {
        for (int x = int(panel.minX()) * 2; x < int(panel.maxX()) * 2; ++x)
            whiteInTitle += qRed(pixels.pixel(x, y)) > 220 && qBlue(pixels.pixel(x, y)) > 220;
    }
    EXPECT_GT(whiteInTitle, 20);

    // The button's edge meets the pixel grid: the row above it is the panel's, the one inside its
    // border the top of its gradient.
    const ui::Rect button = frameOnScreen(*alert, 0);
    // Half a point above the button is exactly one device pixel. An edge that fell between pixels
    // would blend into this row and miss the panel's colour.
    EXPECT_TRUE(near(at(pixels, button.minX() + 12, button.minY() - 0.5f), panelColour));
    EXPECT_TRUE(near(at(pixels, button.minX() + 12, button.minY() + 1), ui::palette::panelButtonTop, 4));
}

TEST_F(PanelRenderingTest, ASheetShowsItsDestructiveButtonInTheDestructiveColour)
{
    auto sheet = std::make_shared<ui::ActionSheet>("", nullptr, "Cancel", "Delete", Titles{"Change text"});
    // An opaque sheet makes the pixel beside the buttons plain black, with nothing of the window
    // mixed in.
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackOpaque);
    sheet->showInView(*window_);
    wait(kSheetSlide);
    const QImage pixels = screen();
    // Both buttons are looked up by the sheet's own indexes, so the test doesn't depend on their
    // order.
    const ui::Rect destructive = frameOnScreen(*sheet, sheet->destructiveButtonIndex());
    const ui::Rect other = frameOnScreen(*sheet, sheet->firstOtherButtonIndex());

    // Three points inside the edge the gradient has already moved on a little, hence a wider
    // tolerance than the default.
    EXPECT_TRUE(near(at(pixels, destructive.minX() + 10, destructive.minY() + 3), ui::palette::destructive, 12));
    // Its gradient ends about 28% nearer black.
    const Color destructiveBottom{ui::palette::destructive.r * 0.72f, ui::palette::destructive.g * 0.72f,
                                  ui::palette::destructive.b * 0.72f, 1};
    // A channel of 200 at the top, for example, should be near 144 down here, well outside the
    // tolerance of 12 around the top colour.
    EXPECT_TRUE(near(at(pixels, destructive.minX() + 10, destructive.maxY() - 3), destructiveBottom, 12));
    EXPECT_TRUE(near(at(pixels, other.minX() + 10, other.minY() + 3), ui::palette::panelButtonTop, 6));
    EXPECT_TRUE(near(at(pixels, 5, sheet->frame().midY()), Color::black()));
    // Just above the sheet the dimmed window must show, so the sheet's top edge is where its frame
    // says.
    EXPECT_TRUE(near(at(pixels, 5, sheet->frame().minY() - 5), dimmed));
}

TEST_F(PanelRenderingTest, SheetTitlesAreReadableOnEverySheetStyle)
{
    for (auto style : {ui::ActionSheetStyle::Default, ui::ActionSheetStyle::BlackTranslucent,
                       ui::ActionSheetStyle::BlackOpaque}) {
        SCOPED_TRACE(int(style));
        auto sheet = std::make_shared<ui::ActionSheet>("Choose a background", nullptr, "Cancel", std::nullopt,
                                                       Titles{"Photo"});
        sheet->setActionSheetStyle(style);
        sheet->showInView(*window_);
        wait(kSheetSlide);
        const QImage pixels = screen();
        // The strip between these two heights holds the title: it starts 16 points below the
        // sheet's top and ends 12 points above button 0.
        const float titleTop = sheet->frame().minY() + 16;
        const float titleBottom = frameOnScreen(*sheet, 0).minY() - 12;
        // An empty strip would skip the search and leave its starting pixel as the result.
        ASSERT_GT(titleBottom, titleTop);

        // The title's brightest ink (its colour where a stem covers whole pixels) against the sheet
        // beside it on the same row (the default sheet is a gradient).
        QPoint brightest(40, int(titleTop * 2));
        // Works in device pixels: columns 40 to 599 are points 20 to just under 300, which leaves
        // the sheet's left margin free for the comparison below.
        for (int y = int(titleTop * 2); y < int(titleBottom * 2); ++y) {
            for (int x = 40; x < 600; ++x) {
                if (luminance(pixels.pixel(x, y)) > luminance(pixels.pixel(brightest)))
                    brightest = {x, y};
            }
        }
        // 4.5 to 1 is the least contrast that the WCAG guidelines ask for in normal text. Column
        // 10 is 5 points in from the left, outside the columns searched for ink.
        EXPECT_GE(contrast(pixels.pixel(brightest), pixels.pixel(10, brightest.y())), 4.5);
        // Closed without animation, so that the next style's sheet comes up at once and doesn't
        // wait behind this one.
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    }
}

} // namespace
