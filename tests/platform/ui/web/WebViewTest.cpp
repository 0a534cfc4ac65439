/*
 * Drives a real web view against a PageServer and judges it by what can be seen from outside:
 * delegate events, the paths the server was asked for, the displayed text and the colours of
 * rendered pixels. A test first puts its pages into the server, then loads one with loadAndWait(),
 * and only then renders or taps. Pictures are single flat colours, so that counting pixels of a
 * colour measures the area a picture covers. Taps run on the virtual clock, while loading is
 * waited for in real time.
 */
#include "platform/base/Clock.h"
#include "platform/base/OffscreenApplication.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/media/ImagePixels.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/web/WebViewDelegate.h"
#include "tests/platform/ui/web/PageServer.h"
#include "tests/support/AppFixture.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opaque, because QColor::rgb() reports full alpha and the tests compare the two for equality.
constexpr QRgb kPictureBlue = 0xff1040e0;

// Encodes in memory. PNG is lossless, so the colour comes back exactly and can be searched for by
// equality.
std::string solidPng(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Writes the three callbacks into one list, so a test checks their order and number as well as
// their kind.
class RecordingWebDelegate : public ui::WebViewDelegate {
public:
    void webViewDidStartLoad(ui::WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(ui::WebView&) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(ui::WebView&, const std::string&) override { events.push_back("fail"); }
    std::vector<std::string> events;
};

// Stands in for the opener of the system: it notes the address and reports success, and nothing is
// launched.
class RecordingLinkOpener : public services::LinkOpener {
public:
    bool open(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// A web view in a phone-wide window on a virtual clock, loading from a loopback server.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base::OffscreenApplication::ensure();
        // The run loop, the application and the current clock are shared by the process, so
        // whatever an earlier test left there is cleared before the window and the view are made.
        base::RunLoop::main().reset();
        ui::Application::shared().reset();
        base::Clock::setCurrent(clock_);
        window_ = std::make_shared<ui::Window>(ui::Rect{{0, 0}, {320, 480}});
        window_->makeKeyAndVisible();
        web_ = std::make_shared<ui::WebView>(ui::Rect{{0, 0}, {320, 480}});
        web_->setDelegate(&delegate_);
        window_->setRootView(web_);
    }

    void TearDown() override
    {
        // Takes away an opener that a test installed, since the installation would otherwise
        // outlast the test. The view and the window go before the run loop, the application and
        // the clock are put back.
        services::LinkOpener::install(nullptr);
        web_.reset();
        window_.reset();
        base::RunLoop::main().reset();
        ui::Application::shared().reset();
        base::Clock::setCurrent(nullptr);
    }

    // Until the load has ended one way or the other.
    bool loadAndWait(const std::string& url)
    {
        web_->loadRequest(url);
        // The deadline is in real time because the server answers over real sockets; the virtual
        // clock moves only when a test advances it. A false return means ten seconds passed, while
        // a load that failed still gives true, so tests read the delegate's events to tell the
        // outcomes apart.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (web_->isLoading()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            base::RunLoop::main().settle(0.02);
        }
        return true;
    }

    QImage rendered()
    {
        // At scale 1 a point is one pixel, so sizes given in a page can be compared with pixel
        // counts directly.
        ui::ImageContext picture(web_->bounds().size, true, 1);
        web_->renderInContext(picture.context());
        // In RGB32 pixel() yields full alpha, which the comparisons with 0xff... colours rely on.
        return picture.image().pixels().image.convertToFormat(QImage::Format_RGB32);
    }

    static int countPixels(const QImage& image, const std::function<bool(QColor)>& matches)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += matches(QColor(image.pixel(x, y))) ? 1 : 0;
        return count;
    }

    // The first point of the page, row by row, that lies on a link.
    std::optional<ui::Point> pointOnLink() const
    {
        // Steps of 2 points are fine enough to hit a line of text and save three quarters of the
        // lookups. The range is the size of the view made in SetUp.
        for (float y = 0; y < 480; y += 2)
            for (float x = 0; x < 320; x += 2)
                if (web_->linkAtPoint({x, y}))
                    return ui::Point{x, y};
        return std::nullopt;
    }

    // Sends a press and a release at the same point, 0.05 s apart on the virtual clock, then gives
    // half a second more for what the tap sets off before the test looks at the result.
    void tap(ui::Point point)
    {
        window_->sendTouches({{1, ui::TouchPhase::Began, point}}, clock_->now());
        base::RunLoop::main().advance(*clock_, 0.05, 0);
        window_->sendTouches({{1, ui::TouchPhase::Ended, point}}, clock_->now());
        base::RunLoop::main().advance(*clock_, 0.5, 0);
    }

    // The addresses inside the page are relative, so the style sheet and the picture are found
    // only if they are resolved against /help/. The picture is 8 x 4 but shown at 80 x 40.
    void serveSamplePage()
    {
        server_.serve("/help/page.html", "text/html",
                      "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body>"
                      "<h1>Heading</h1><ul><li>First item</li><li>Second item</li></ul>"
                      "<figure><img src=\"pictures/blue.png\" width=\"80\" height=\"40\">"
                      "<figcaption>Caption</figcaption></figure>"
                      "<p><a href=\"next.html\">Next page</a></p></body></html>");
        server_.serve("/help/style.css", "text/css", "h1 { color: #ff0000; font-size: 40px; } figcaption { color: #00a000; }");
        server_.serve("/help/pictures/blue.png", "image/png", solidPng(8, 4, kPictureBlue));
    }

    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>(100);
    // Each test gets a fixture of its own, and with it a new server, so pages and requested paths
    // do not carry over.
    webtest::PageServer server_;
    // The view is given the address of this member, and TearDown lets go of the view before the
    // member is destroyed.
    RecordingWebDelegate delegate_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::WebView> web_;
};

TEST_F(WebViewTest, PageWithHeadingListPictureAndLinkRendersWithItsStyleSheet)
{
    serveSamplePage();
    ASSERT_TRUE(loadAndWait(server_.url("/help/page.html")));

    EXPECT_EQ(delegate_.events, (std::vector<std::string>{"start", "finish"}));
    auto paths = server_.requestedPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/help/style.css"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/help/pictures/blue.png"), paths.end());
    std::string text = web_->displayedText();
    for (const char* shown : {"Heading", "First item", "Second item", "Caption", "Next page"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;

    QImage pixels = rendered();
    // The picture at the size the page gives it, stretched from its own 8 x 4.
    int blue = countPixels(pixels, [](QColor c) { return c.rgb() == kPictureBlue; });
    // 3200 pixels, give or take 320, which leaves room for blended edges; unstretched the picture
    // would cover only 32.
    EXPECT_NEAR(blue, 80 * 40, 80 * 4);
    // The heading in the style sheet's colour; the list's and the link's text in others.
    int red = countPixels(pixels, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; });
    EXPECT_GT(red, 100);
    // A caption of newer HTML is a block of its own under the picture, styled by its element's rule.
    int pictureBottom = 0;
    // Rows run downwards, so the last assignment leaves the lowest row that holds the picture's
    // blue.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.pixel(x, y) == kPictureBlue)
                pictureBottom = y;
    int greenBelow = 0;
    for (int y = pictureBottom + 1; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            QColor c(pixels.pixel(x, y));
            // The caption's #00a000 has green 160 and passes, while paler pixels at the edges of
            // letters do not count.
            greenBelow += c.green() > 120 && c.red() < 80 && c.blue() < 80 ? 1 : 0;
        }
    EXPECT_GT(greenBelow, 20);
    // The picture's own blue has red 16 and blue 224 and would pass the first two conditions, so
    // it is left out by name.
    int linkBlue = countPixels(pixels, [](QColor c) { return c.blue() > 150 && c.red() < 80 && c.rgb() != kPictureBlue; });
    EXPECT_GT(linkBlue, 20);
    int dark = countPixels(pixels, [](QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; });
    EXPECT_GT(dark, 100);
    // A point near the bottom right corner, away from the content, shows the page's white
    // background.
    EXPECT_EQ(QColor(pixels.pixel(315, 470)).rgb(), 0xffffffff);
}

TEST_F(WebViewTest, TappedLinkReachesTheHandlerOrElseTheLinkOpener)
{
    serveSamplePage();
    ASSERT_TRUE(loadAndWait(server_.url("/help/page.html")));
    auto onLink = pointOnLink();
    ASSERT_TRUE(onLink);

    auto opener = std::make_shared<RecordingLinkOpener>();
    services::LinkOpener::install(opener);
    tap(*onLink);
    // The page says only "next.html"; the opener must get the full address, resolved against the
    // page's.
    EXPECT_EQ(opener->opened, std::vector<std::string>{server_.url("/help/next.html")});

    std::vector<std::string> handled;
    web_->setLinkHandler([&handled](const std::string& url) { handled.push_back(url); });
    tap(*onLink);
    // A tap away from the link must add nothing to the handled list.
    tap({300, 460});
    EXPECT_EQ(handled, std::vector<std::string>{server_.url("/help/next.html")});
    // Still the one from the first tap: once a handler is set, it gets the link instead of the
    // opener.
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(WebViewTest, WidePageIsShrunkToFitOnlyWhenAsked)
{
    server_.serve("/wide.html", "text/html", "<html><body><img src=\"wide.png\" width=\"640\" height=\"100\"></body></html>");
    server_.serve("/wide.png", "image/png", solidPng(64, 10, kPictureBlue));

    ASSERT_TRUE(loadAndWait(server_.url("/wide.html")));
    EXPECT_FLOAT_EQ(web_->pageScale(), 1);
    // The picture alone is 640 wide, and the body's spacing comes on top.
    EXPECT_GT(web_->contentSize().width, 640);

    web_->setScalesPageToFit(true);
    // 320 divided by something over 640 is below one half; for a content width of 656 it would be
    // about 0.49.
    EXPECT_LT(web_->pageScale(), 0.5f);
    EXPECT_FLOAT_EQ(web_->contentSize().width, 320);
    // The whole picture across the view's width, at half its height or a little less.
    QImage pixels = rendered();
    int blueRows = 0;
    for (int y = 0; y < pixels.height(); ++y)
        blueRows += pixels.pixel(160, y) == kPictureBlue ? 1 : 0;
    // Column 160 is the middle of the view, so it crosses the picture once, and the count is its
    // scaled height: about 49 rows at a scale of 0.49.
    EXPECT_NEAR(blueRows, 100 * web_->pageScale(), 2);
}

TEST_F(WebViewTest, PageThatCannotBeHadFailsAndMissingPicturesAreLeftOut)
{
    server_.serve("/broken.html", "text/html", "<html><body><p>Text stays</p><img src=\"gone.png\"></body></html>");
    // The server answers gone.png with a 404, yet the load as a whole must count as finished.
    ASSERT_TRUE(loadAndWait(server_.url("/broken.html")));
    EXPECT_EQ(delegate_.events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_NE(web_->displayedText().find("Text stays"), std::string::npos);

    // Cleared so that the next check sees the events of the second load alone.
    delegate_.events.clear();
    // Nothing listens on port 1.
    ASSERT_TRUE(loadAndWait("http://127.0.0.1:1/page.html"));
    EXPECT_EQ(delegate_.events, (std::vector<std::string>{"start", "fail"}));
    // The failed load leaves the earlier page on show.
    EXPECT_NE(web_->displayedText().find("Text stays"), std::string::npos);
}

// A page from a server is no way into the machine: a picture named by a local path or a file URL
// shows nothing of the file, and a link to a local file or a program is not opened.
TEST_F(WebViewTest, APageNeitherShowsLocalFilesNorOpensThem)
{
    testsupport::TemporaryFolder folder;
    std::string local = folder.path() + "/private.png";
    // The file holds a valid picture in the blue searched for below, so a view that did read it
    // would show up in the count.
    std::ofstream(local, std::ios::binary) << solidPng(8, 4, kPictureBlue);
    server_.serve("/local.html", "text/html",
                  "<html><body><img src=\"file://" + local + "\" width=\"80\" height=\"40\">"
                  "<img src=\"" + local + "\" width=\"80\" height=\"40\">"
                  "<p><a href=\"file://" + local + "\">Open the file</a></p></body></html>");
    ASSERT_TRUE(loadAndWait(server_.url("/local.html")));

    EXPECT_EQ(countPixels(rendered(), [](QColor c) { return c.rgb() == kPictureBlue; }), 0);
    auto onLink = pointOnLink();
    ASSERT_TRUE(onLink);
    auto opener = std::make_shared<RecordingLinkOpener>();
    services::LinkOpener::install(opener);
    std::vector<std::string> handled;
    // Tapped once without a handler and once with one, since a link can leave the view by either
    // way and both must stay silent.
    tap(*onLink);
    web_->setLinkHandler([&handled](const std::string& url) { handled.push_back(url); });
    tap(*onLink);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(handled.empty());
}

// A picture offered at two densities comes in the screen's, at the same size in points.
TEST_F(WebViewTest, PictureOfASrcsetComesInTheScreensDensity)
{
    constexpr QRgb kPictureRed = 0xffe01010;
    server_.serve("/dense.html", "text/html",
                  "<html><body><img src=\"one.png\" srcset=\"one.png 1x, two.png 2x\"></body></html>");
    // 40 x 20 at single density and 80 x 40 at double density both come to 40 x 20 points, and the
    // two colours tell which was used.
    server_.serve("/one.png", "image/png", solidPng(40, 20, kPictureRed));
    server_.serve("/two.png", "image/png", solidPng(80, 40, kPictureBlue));
    struct Case {
        ui::Screen screen;
        const char* fetched;
        QRgb colour;
    };
    const Case cases[] = {{ui::Screen::phone(), "/one.png", kPictureRed},
                          {ui::Screen::doubleDensityPhone(), "/two.png", kPictureBlue}};
    for (const auto& c : cases) {
        ui::Screen::setMainScreen(c.screen);
        ASSERT_TRUE(loadAndWait(server_.url("/dense.html")));
        // The page itself is requested before its picture, so the last path names the picture
        // chosen.
        EXPECT_EQ(server_.requestedPaths().back(), c.fetched);
        // rendered() draws at scale 1 for both screens, so 800 pixels are expected each time, give
        // or take 80.
        EXPECT_NEAR(countPixels(rendered(), [&c](QColor p) { return p.rgb() == c.colour; }), 40 * 20, 40 * 2)
            << c.fetched;
    }
    // The main screen is not part of the fixture, so it is put back for the tests that follow.
    ui::Screen::setMainScreen(ui::Screen::phone());
}

// The body's margin and padding keep the text off the page's edges, as in a browser.
TEST_F(WebViewTest, TextKeepsTheRoomTheBodyAsksFor)
{
    // Columns form the outer loop, so the first dark pixel met is the leftmost. A page without
    // text gives -1, which lies outside both ranges checked below.
    auto leftmostDarkColumn = [this] {
        QImage pixels = rendered();
        for (int x = 0; x < pixels.width(); ++x)
            for (int y = 0; y < pixels.height(); ++y)
                if (QColor(pixels.pixel(x, y)).lightness() < 100)
                    return x;
        return -1;
    };
    server_.serve("/plain.html", "text/html", "<html><body><p>Text</p></body></html>");
    server_.serve("/padded.html", "text/html",
                  "<html><head><style>body { margin: 0; padding: 0 0 0 40px; }</style></head>"
                  "<body><p>Text</p></body></html>");
    ASSERT_TRUE(loadAndWait(server_.url("/plain.html")));
    // With no style sheet the body keeps its default 8 on the left; the tolerance of 2 covers the
    // blank edge of the first letter.
    EXPECT_NEAR(leftmostDarkColumn(), 8, 2);
    ASSERT_TRUE(loadAndWait(server_.url("/padded.html")));
    // Margin 0 plus padding 40 moves the text to column 40.
    EXPECT_NEAR(leftmostDarkColumn(), 40, 2);
}

} // namespace
