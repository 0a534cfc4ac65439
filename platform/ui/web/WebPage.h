#pragma once

#include "platform/ui/Geometry.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace ui {

class GraphicsContext;

// One HTML page laid out for drawing: headings, paragraphs, lists, pictures, links and the style
// sheets the page links, in the rich-text subset Qt's text documents take. The page never reaches
// for anything itself: what it refers to (style sheets, pictures) comes from the resources it is
// given, and what it wanted but was not given is listed, so that a loader can fetch it and build
// the page again.
class WebPage {
public:
    // By absolute URL: the bytes as fetched.
    using Resources = std::map<std::string, std::string>;

    // The page at baseURL (relative references are resolved against it), laid out at layoutWidth.
    // pixelRatio: the screen's pixels a point; a picture offered at several densities (srcset)
    // comes in the one that suits it, at the same size in points.
    WebPage(const std::string& html, const std::string& baseURL, const Resources& resources, float layoutWidth,
            float pixelRatio = 1);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Absolute URLs of the style sheets and pictures it referred to and was not given.
    const std::set<std::string>& missingResources() const;

    // The laid-out size in points: at least the layout width, wider when something in the page
    // (a picture) does not fit it.
    Size size() const;
    // Paints the part of the page within rect (page points) at the context's present origin.
    void draw(GraphicsContext& context, Rect rect) const;
    // The link's absolute URL under the point (page points), when there is one.
    std::optional<std::string> linkAt(Point point) const;
    // The text as shown, for finding and describing the page.
    std::string plainText() const;

    // Makes HTML from what a server answered: the Content-Type's character set when it names one,
    // else the page's own declaration (a byte-order mark, a meta charset), else UTF-8.
    static std::string decodedHTML(const std::string& body, const std::optional<std::string>& contentType);

private:
    struct Document;
    std::unique_ptr<Document> document_;
};

} // namespace ui
