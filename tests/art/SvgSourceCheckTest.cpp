// The rules an art source must keep, tried on small sources in memory: what Qt SVG would leave out
// without a word, and what each kind of picture must be.

#include "art/tools/render/ArtRenderer.h"
#include "art/tools/render/SvgPicture.h"
#include "art/tools/render/SvgSourceCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A source of the given canvas with body inside its <svg>.
std::string svg(const std::string& body, int width = 100, int height = 100)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n" + body + "\n</svg>";
}

std::string sourceProblem(const std::string& source)
{
    // An empty result means that the check found nothing to object to.
    return SvgSourceCheck::checkData(QByteArray::fromStdString(source)).problem.toStdString();
}

// The whole in-memory path of one source: the SVG rules, Qt SVG's reading and the kind's rules.
ArtRenderer::Made made(ArtKind kind, const std::string& source)
{
    auto loaded = SvgPicture::fromData(QStringLiteral("test.svg"), QByteArray::fromStdString(source));
    if (!loaded.picture)
        return {{}, loaded.problem};
    // Only a source that loaded gets this far. An earlier failure returns its own problem with no
    // pictures, so callers look at one field whichever stage refused the source.
    return ArtRenderer::make(kind, *loaded.picture);
}

// The targets of the "#g" and "#shape" references in the accepted sources. Being inside <defs>,
// neither is drawn by itself.
const std::string kGradient =
    "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#fff\"/></linearGradient>"
    "<path id=\"shape\" d=\"M0 0h10v10z\"/></defs>";

// One source that must be refused. The label only serves to tell the cases apart when one fails.
struct RefusedSource {
    const char* what;
    // Usually built by svg(); the cases about the root element, its namespace or its size write
    // the whole document themselves.
    std::string source;
    // Every part must appear in the problem.
    std::vector<std::string> saying;
};

TEST(SvgSourceCheck, RefusesSourcesThatBreakARuleSayingWhich)
{
    // Some cases pin down how a value is read. "url( 'other.svg#x' )" must be reported as
    // url(other.svg#x), without blanks and quotes, and "URL(b.svg#y)" as url(b.svg#y), so case
    // does not hide a reference. That last one follows a harmless url(#g) in the same style, so
    // stopping at the first url would miss it. The broken XML leaves <g> open when </svg> arrives.
    const RefusedSource cases[] = {
        {"filter property", svg("<rect width=\"10\" height=\"10\" filter=\"url(#f)\"/>"), {"\"filter\" property", "<rect>"}},
        {"filter element", svg("<filter id=\"f\"/>"), {"uses <filter>"}},
        {"mask property", svg("<g mask=\"url(#m)\"/>"), {"\"mask\" property", "<g>"}},
        {"clip-path inside style", svg("<rect width=\"10\" height=\"10\" style=\"fill:red; clip-path : url(#c)\"/>"),
         {"\"clip-path\" property", "<rect>"}},
        {"CSS", svg("<style>rect { fill: red }</style>"), {"uses <style>"}},
        {"picture", svg("<image width=\"10\" height=\"10\" xlink:href=\"photo.png\"/>"), {"uses <image>"}},
        {"pattern", svg("<pattern id=\"p\"/>"), {"uses <pattern>"}},
        {"href to another file", svg("<use xlink:href=\"other.svg#shape\"/>"),
         {"outside the file", "\"other.svg#shape\"", "xlink:href", "<use>"}},
        {"plain href to another file", svg("<use href=\"other.svg#shape\"/>"), {"outside the file", "<use>"}},
        {"fill from another file", svg("<rect width=\"10\" height=\"10\" fill=\"url(other.svg#x)\"/>"),
         {"outside the file", "url(other.svg#x)", "fill", "<rect>"}},
        {"quoted stroke from another file", svg("<path d=\"M0 0h5\" stroke=\"url( 'other.svg#x' )\"/>"),
         {"outside the file", "url(other.svg#x)", "stroke", "<path>"}},
        {"style fill from another file", svg("<rect width=\"10\" height=\"10\" style=\"fill: url(other.svg#x)\"/>"),
         {"outside the file", "url(other.svg#x)", "style"}},
        {"second url of a value", svg("<rect width=\"10\" height=\"10\" style=\"fill:url(#g);stroke:URL(b.svg#y)\"/>"),
         {"outside the file", "url(b.svg#y)"}},
        {"no SVG namespace", "<svg width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>",
         {"lacks the SVG namespace", "xmlns=\"http://www.w3.org/2000/svg\""}},
        {"another namespace", "<svg xmlns=\"http://example.com/art\" width=\"10\" height=\"10\"/>",
         {"\"http://example.com/art\" instead of the SVG namespace"}},
        {"another root", "<html xmlns=\"http://www.w3.org/2000/svg\"/>", {"not an SVG document", "<html>"}},
        {"no size", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>", {"needs width and height"}},
        {"size in another unit", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10mm\" height=\"10mm\"/>",
         {"needs width and height"}},
        {"broken XML", svg("<g><rect/>"), {"not well-formed XML"}},
        {"nothing", "", {"not well-formed XML"}},
    };
    for (const auto& refused : cases) {
        std::string problem = sourceProblem(refused.source);
        // Each part is looked for on its own, so the wording between the parts and their order are
        // free to change.
        for (const std::string& part : refused.saying)
            EXPECT_NE(problem.find(part), std::string::npos) << refused.what << ": " << problem;
    }
}

TEST(SvgSourceCheck, NamesTheLineOfTheOffendingElement)
{
    std::string source = svg("<g>\n<rect width=\"10\" height=\"10\"/>\n<rect mask=\"url(#m)\"/>\n</g>");
    EXPECT_NE(sourceProblem(source).find("(line 4)"), std::string::npos) << sourceProblem(source);
}

TEST(SvgSourceCheck, AcceptsReferencesInsideTheFileAndForeignMarkup)
{
    // A reference that starts with "#" stays inside the file, whether bare, in single quotes or in
    // quotes written as &quot;, which the XML reader turns into plain ones. The editor element
    // holds a url to another file and still passes, since its namespace is not SVG's. The last
    // source shows that px and pt are accepted as units, where the refused cases have mm.
    const std::string sources[] = {
        svg(kGradient + "<rect width=\"10\" height=\"10\" fill=\"url(#g)\" stroke=\"url( '#g' )\"/>"),
        svg(kGradient + "<rect width=\"10\" height=\"10\" style=\"fill:url(&quot;#g&quot;); opacity: 0.5\"/>"),
        svg(kGradient + "<use xlink:href=\"#shape\"/><use href=\"#shape\"/>"),
        // What drawing programs leave in their files is not SVG and not drawn.
        svg("<ed:view xmlns:ed=\"http://example.com/editor\" ed:zoom=\"2\" ed:file=\"url(elsewhere.svg)\"/>"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320px\" height=\"480pt\"/>",
    };
    for (const std::string& source : sources)
        EXPECT_EQ(sourceProblem(source), "") << source;
}

TEST(SvgSourceCheck, ReportsTheSizeInPointsAndWhetherThereIsText)
{
    // Width and height differ, so swapping them would be noticed.
    auto plain = SvgSourceCheck::checkData(QByteArray::fromStdString(svg("<rect width=\"1\" height=\"1\"/>", 30, 45)));
    EXPECT_EQ(plain.pointSize, QSizeF(30, 45));
    EXPECT_FALSE(plain.hasText);
    EXPECT_TRUE(SvgSourceCheck::checkData(QByteArray::fromStdString(svg("<text>Hi</text>"))).hasText);
}

// A canvas filled opaque, then body on top.
std::string filled(const std::string& body, int width, int height)
{
    // The rectangle comes first because SVG paints in document order, so the body lies over it.
    // With the same size as the canvas it leaves no pixel see-through, unless the body is made to
    // do so.
    return svg("<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"#246\"/>" +
                   body,
               width, height);
}

// One source that is sound SVG, judged by the rules of its kind.
struct KindCase {
    const char* what;
    ArtKind kind;
    std::string source;
    // "" when the source must pass.
    std::string saying;
};

TEST(ArtKindRules, HoldEachKindToItsSizesAndPixels)
{
    // The pixel counts follow from the drawings. A canvas of 320 x 480 has 153600 pixels; a
    // rectangle of 320 x 240 covers half and leaves 76800 see-through, and one 319 wide leaves a
    // single column of 480. For frames, half opacity is no window, while the evenodd path cuts a
    // hole of 100 x 100 and the band leaves the rows below its 20 clear. The gradient "#none"
    // points inside the file, so it is Qt SVG's own warning that has to refuse it.
    const KindCase cases[] = {
        {"background of the wrong size", ArtKind::Background, filled("", 320, 400),
         "test.svg: must be 320 x 480 points, not 320 x 400 points"},
        {"frame of the wrong size", ArtKind::Frame, svg("", 300, 300),
         "must be 320 x 480 points (full screen) or 320 x 270 points (band), not 300 x 300 points"},
        {"background not opaque", ArtKind::Background, svg("<rect width=\"320\" height=\"240\" fill=\"#246\"/>", 320, 480),
         "test.svg: is not opaque: 76800 of its pixels at 320 x 480 are see-through"},
        {"background short of one column", ArtKind::Background, svg("<rect width=\"319\" height=\"480\"/>", 320, 480),
         "is not opaque: 480 of its pixels at 320 x 480"},
        {"frame without a window", ArtKind::Frame, filled("", 320, 480), "test.svg: has no fully transparent window"},
        {"frame whose window is only half see-through", ArtKind::Frame,
         svg("<rect width=\"320\" height=\"480\" fill=\"#000\" opacity=\"0.5\"/>", 320, 480), "has no fully transparent window"},
        {"gradient Qt SVG cannot resolve", ArtKind::Decoration, svg("<rect width=\"10\" height=\"10\" fill=\"url(#none)\"/>"),
         "test.svg: makes Qt SVG warn"},
        {"opaque background", ArtKind::Background, filled("", 320, 480), ""},
        {"full-screen frame with a window", ArtKind::Frame,
         svg("<path fill-rule=\"evenodd\" d=\"M0 0h320v480h-320z M40 40h100v100h-100z\"/>", 320, 480), ""},
        {"band frame with a window", ArtKind::Frame, svg("<rect width=\"320\" height=\"20\"/>", 320, 270), ""},
        {"decoration of any size", ArtKind::Decoration, svg("<circle cx=\"20\" cy=\"20\" r=\"10\"/>", 41, 77), ""},
        {"interface picture of any size", ArtKind::Interface, svg("<circle cx=\"5\" cy=\"5\" r=\"5\"/>", 13, 9), ""},
    };
    for (const auto& rule : cases) {
        std::string problem = made(rule.kind, rule.source).problem.toStdString();
        // Passing needs a comparison of its own: an empty text is found in every string, so the
        // search below would accept any problem at all.
        if (rule.saying.empty())
            EXPECT_EQ(problem, "") << rule.what;
        else
            EXPECT_NE(problem.find(rule.saying), std::string::npos) << rule.what << ": " << problem;
    }
}

TEST(ArtKindRules, MakeEveryPictureOfAKindAtItsDeviceSizes)
{
    // The band is drawn at 320 x 270 points. Twice that is 640 x 540, and the tablet's width of
    // 768 is 2.4 times 320, which makes its height 270 x 2.4 = 648.
    auto band = made(ArtKind::Frame, svg("<rect width=\"320\" height=\"20\"/>", 320, 270));
    ASSERT_EQ(band.problem, "");
    // The count is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(band.pictures.size(), 3u);
    EXPECT_EQ(band.pictures[0].bundlePath, "iphone/frames/test.png");
    EXPECT_EQ(band.pictures[1].image.size(), QSize(640, 540));
    EXPECT_EQ(band.pictures[2].bundlePath, "ipad/frames/test.png");
    EXPECT_EQ(band.pictures[2].image.size(), QSize(768, 648));

    // An empty drawing is enough, as an interface picture need not be opaque or have a window. It
    // is 13 x 9 points, so the double-density picture is 26 x 18, and its path has no device
    // folder.
    auto interface = made(ArtKind::Interface, svg("", 13, 9));
    ASSERT_EQ(interface.pictures.size(), 2u);
    EXPECT_EQ(interface.pictures[1].bundlePath, "test@2x.png");
    EXPECT_EQ(interface.pictures[1].image.size(), QSize(26, 18));
    EXPECT_EQ(interface.pictures[1].format, ArtPicture::Format::Png);
}

// A background may come with a second drawing for the tablet. Both are checked by the same call,
// so the problem has to say which of the two files is at fault.
TEST(ArtKindRules, NameTheTabletDrawingOfABackgroundWhenItBreaksARule)
{
    auto phone = SvgPicture::fromData(QStringLiteral("dawn.svg"), QByteArray::fromStdString(filled("", 320, 480)));
    // The very drawing that is right for the phone, which makes its size the only thing wrong with
    // it as a tablet drawing.
    auto wrongSize = SvgPicture::fromData(QStringLiteral("dawn.ipad.svg"), QByteArray::fromStdString(filled("", 320, 480)));
    // The right size but nothing drawn, so it gets past the size rule and fails on opacity.
    auto seeThrough = SvgPicture::fromData(QStringLiteral("dawn.ipad.svg"), QByteArray::fromStdString(svg("", 768, 1024)));
    // All three must load: what is wrong with two of them concerns their kind, not the SVG. The
    // pointers are also dereferenced below.
    ASSERT_TRUE(phone.picture && wrongSize.picture && seeThrough.picture);

    EXPECT_EQ(ArtRenderer::make(ArtKind::Background, *phone.picture, wrongSize.picture.get()).problem,
              "dawn.ipad.svg: must be 768 x 1024 points, not 320 x 480 points");
    EXPECT_TRUE(ArtRenderer::make(ArtKind::Background, *phone.picture, seeThrough.picture.get())
                    .problem.startsWith(QStringLiteral("dawn.ipad.svg: is not opaque")));

    // Without a tablet drawing the phone's has to serve. The shapes differ, 768 being 2.4 times
    // 320 but 1024 only about 2.13 times 480, and the result must still have the full tablet size
    // and raise no problem.
    auto covered = ArtRenderer::make(ArtKind::Background, *phone.picture);
    ASSERT_EQ(covered.problem, "");
    // The third picture is the tablet's, named after the phone drawing.
    EXPECT_EQ(covered.pictures[2].bundlePath, "ipad/backgrounds/dawn.jpg");
    EXPECT_EQ(covered.pictures[2].image.size(), QSize(768, 1024));
    EXPECT_EQ(covered.pictures[2].format, ArtPicture::Format::Jpeg);
}

} // namespace
