// The preview's lock-screen mask and clock laid out for the device's screen, drawn for real.

#include "tests/screens/PickerFixture.h"

#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/NavigationController.h"
#include "screens/PreviewViewController.h"

#include <QImage>

#include <vector>

namespace screenstest {
namespace {

using testsupport::TestDevice;

class PreviewLayoutTest : public PickerFixture {
protected:
    PreviewViewController* openPreview()
    {
        mainScreen().preview();
        person().wait(1);
        auto* navigation = dynamic_cast<ui::NavigationController*>(mainScreen().modalViewController().get());
        return navigation ? dynamic_cast<PreviewViewController*>(navigation->topViewController()) : nullptr;
    }

    // The picture view of the mask container (the layer over the workbench).
    static ui::ImageView* maskView(PreviewViewController& preview)
    {
        for (const auto& layer : preview.view()->subviews()) {
            for (const auto& child : layer->subviews()) {
                if (auto* image = dynamic_cast<ui::ImageView*>(child.get()); image && image->image()
                    && image->image()->source().find("preview_mask") != std::string::npos)
                    return image;
            }
        }
        return nullptr;
    }

    static std::vector<ui::Label*> labels(PreviewViewController& preview)
    {
        std::vector<ui::Label*> found;
        for (const auto& layer : preview.view()->subviews()) {
            if (auto* label = dynamic_cast<ui::Label*>(layer.get()))
                found.push_back(label);
        }
        return found;
    }

    // The mask alone, drawn at one pixel a point.
    static QImage drawn(ui::ImageView& mask)
    {
        ui::ImageContext picture(mask.frame().size, false, 1);
        mask.renderInContext(picture.context());
        auto png = picture.image().pngData();
        return png ? QImage::fromData(QByteArray::fromStdString(*png)) : QImage();
    }
};

// On a phone the mask lies at its own size; on a tablet it fills the screen with its bands at
// their own height, the top one behind the clock and the date, the slider's bar at the bottom.
TEST_F(PreviewLayoutTest, MaskAndClockAreLaidOutForTheScreen)
{
    struct Point {
        int x, y;
        bool covered;
    };
    struct Case {
        const char* name;
        TestDevice device;
        ui::Rect screen;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"phone", TestDevice::Phone, {{0, 0}, {320, 480}}, {{300, 60, true}, {300, 240, false}, {300, 470, true}}},
        {"tablet",
         TestDevice::Tablet,
         {{0, 0}, {768, 1024}},
         {{700, 60, true}, {40, 100, true}, {700, 500, false}, {700, 130, false}, {700, 900, false},
          {700, 1014, true}, {40, 950, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seedCatalogue(2, 2, c.device);
        launch();
        PreviewViewController* preview = openPreview();
        ASSERT_NE(preview, nullptr);
        ui::ImageView* mask = maskView(*preview);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->frame(), c.screen);

        QImage pixels = drawn(*mask);
        ASSERT_EQ(pixels.size(), QSize(static_cast<int>(c.screen.width()), static_cast<int>(c.screen.height())));
        for (const auto& point : c.points) {
            int alpha = qAlpha(pixels.pixel(point.x, point.y));
            if (point.covered)
                EXPECT_GT(alpha, 100) << point.x << ", " << point.y;
            else
                EXPECT_EQ(alpha, 0) << point.x << ", " << point.y;
        }
        // The knob keeps its shape: as wide as on the phone, at the bar's left end.
        EXPECT_GT(qGray(pixels.pixel(30, static_cast<int>(c.screen.height()) - 48)), 150);
        EXPECT_LT(qGray(pixels.pixel(100, static_cast<int>(c.screen.height()) - 48)), 100);

        auto shown = labels(*preview);
        ASSERT_EQ(shown.size(), 2u);
        for (ui::Label* label : shown) {
            EXPECT_EQ(label->frame().origin.x, 0);
            EXPECT_EQ(label->frame().width(), c.screen.width());
            EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
        }
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace screenstest
