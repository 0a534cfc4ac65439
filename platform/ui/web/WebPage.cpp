#include "platform/ui/web/WebPage.h"

#include "platform/base/Bundle.h"
#include "platform/base/Path.h"
#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/web/WebPageBodySpacing.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

// A page that names no size for its text gets the usual size of a web page.
constexpr int kDefaultFontPixels = 16;
constexpr const char* kDefaultFamily = "DejaVu Sans";

// The bundle's own copies of the default family, so that a page looks the same on every machine.
void addBundleFonts()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    std::string folder = base::Path::join(base::Bundle::mainBundle().resourcePath(), "fonts");
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromStdString(base::Path::join(folder, file)));
}

// What every page starts from, as in a browser: headings have sizes of their own, which a page's
// style sheet may change.
constexpr const char* kBaseStyleSheet = "h1 { font-size: 32px; } h2 { font-size: 24px; } h3 { font-size: 19px; }\n"
                                        "h4 { font-size: 16px; } h5 { font-size: 13px; } h6 { font-size: 11px; }\n";

// Elements of newer HTML that Qt's parser does not know are blocks of a page. They are read as
// divisions of a class of their name (or their contents would run on inline with what surrounds
// them), and style sheets name them so.
const QString kNewerBlocks = QStringLiteral("figure|figcaption|section|article|header|footer|nav|main|aside");

QString withNewerBlocksAsDivisions(QString html)
{
    static const QRegularExpression opening(QStringLiteral("<(%1)(?=[\\s>/])").arg(kNewerBlocks),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression closing(QStringLiteral("</(%1)\\s*>").arg(kNewerBlocks),
                                            QRegularExpression::CaseInsensitiveOption);
    html.replace(opening, QStringLiteral("<div class=\"\\1\""));
    return html.replace(closing, QStringLiteral("</div>"));
}

QString withNewerBlocksAsClasses(const QString& sheet)
{
    // Only the selectors, never the declarations between braces.
    static const QRegularExpression rule(QStringLiteral("([^{}]*)(\\{[^}]*\\})"));
    static const QRegularExpression name(QStringLiteral("(?<![\\w.#-])(%1)(?![\\w-])").arg(kNewerBlocks),
                                         QRegularExpression::CaseInsensitiveOption);
    QString rewritten;
    auto rules = rule.globalMatch(sheet);
    while (rules.hasNext()) {
        auto match = rules.next();
        QString selectors = match.captured(1);
        rewritten += selectors.replace(name, QStringLiteral(".\\1")) + match.captured(2);
    }
    return rewritten;
}

// Qt scales a heading's text by a step of its own on top of any size a style sheet gave it;
// here every size comes from a style sheet.
void dropHeadingScaling(QTextDocument& document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.hasProperty(QTextFormat::FontSizeAdjustment))
                continue;
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            cursor.setPosition(fragment.fragment().position());
            cursor.setPosition(fragment.fragment().position() + fragment.fragment().length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

std::optional<std::string> charsetOf(const std::string& contentType)
{
    std::string lower = contentType;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto at = lower.find("charset=");
    if (at == std::string::npos)
        return std::nullopt;
    std::string name = contentType.substr(at + 8);
    name = name.substr(0, name.find(';'));
    std::erase_if(name, [](char c) { return c == '"' || c == '\'' || std::isspace(static_cast<unsigned char>(c)); });
    if (name.empty())
        return std::nullopt;
    return name;
}

// One picture of a srcset: its reference and the pixel density it is drawn for ("2x").
struct PictureCandidate {
    QString reference;
    double density = 1;
};

std::vector<PictureCandidate> candidatesOf(const QString& srcset)
{
    std::vector<PictureCandidate> candidates;
    for (const QString& entry : srcset.split(u',', Qt::SkipEmptyParts)) {
        QStringList parts = entry.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        PictureCandidate candidate{parts[0]};
        if (parts.size() > 1 && parts[1].endsWith(u'x')) {
            bool ok = false;
            double density = parts[1].chopped(1).toDouble(&ok);
            if (!ok || density <= 0)
                continue;
            candidate.density = density;
        } else if (parts.size() > 1) {
            // Width descriptors ("640w") need the layout first; the plain src serves.
            continue;
        }
        candidates.push_back(candidate);
    }
    return candidates;
}

// The least dense picture that is dense enough for the screen, else the densest there is.
std::optional<PictureCandidate> candidateFor(const std::vector<PictureCandidate>& candidates, double pixelRatio)
{
    std::optional<PictureCandidate> chosen;
    for (const auto& candidate : candidates) {
        bool enough = candidate.density >= pixelRatio;
        bool chosenEnough = chosen && chosen->density >= pixelRatio;
        if (!chosen || (enough && (!chosenEnough || candidate.density < chosen->density))
            || (!enough && !chosenEnough && candidate.density > chosen->density))
            chosen = candidate;
    }
    return chosen;
}

QString attributeValue(const QRegularExpressionMatch& match)
{
    return match.captured(1) + match.captured(2) + match.captured(3);
}

// The style sheets written into the page itself.
QString embeddedStyleSheets(const QString& page)
{
    static const QRegularExpression style(QStringLiteral("<style\\b[^>]*>(.*?)</style\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    QString sheets;
    auto found = style.globalMatch(page);
    while (found.hasNext())
        sheets += found.next().captured(1) + QLatin1Char('\n');
    return sheets;
}

// The page's edges as its body asks for them, on the document's outermost frame.
void keepBodySpacing(QTextDocument& document, const WebPageBodySpacing& spacing)
{
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    format.setTopMargin(spacing.top);
    format.setRightMargin(spacing.right);
    format.setBottomMargin(spacing.bottom);
    format.setLeftMargin(spacing.left);
    document.rootFrame()->setFrameFormat(format);
}

// What a picture the page cannot have shows: nothing, in the room the page gives it. Qt's text
// layout reads a picture it was given no image for from the local file of that name, so it is
// always given one.
QImage emptyPicture()
{
    static const QImage empty = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return empty;
}

} // namespace

// A text document whose resources are the ones fetched for it; what it wants besides is noted.
struct WebPage::Document : QTextDocument {
    Document(QUrl base, Resources resources) : baseURL(std::move(base)), given(std::move(resources)) {}

    QVariant loadResource(int type, const QUrl& name) override
    {
        QUrl absolute = baseURL.resolved(name);
        std::string key = absolute.toString(QUrl::FullyEncoded).toStdString();
        auto found = given.find(key);
        if (found == given.end()) {
            // Only what a web server can answer; a page never reads local files.
            if (absolute.scheme() == QLatin1String("http") || absolute.scheme() == QLatin1String("https"))
                missing.insert(key);
            return type == QTextDocument::ImageResource ? QVariant(emptyPicture()) : QVariant();
        }
        QByteArray bytes = QByteArray::fromStdString(found->second);
        QVariant value;
        if (type == QTextDocument::ImageResource) {
            QImage image = QImage::fromData(bytes);
            if (image.isNull())
                return emptyPicture();
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (auto density = densities.find(key); density != densities.end())
                image.setDevicePixelRatio(density->second);
            value = image;
        } else if (type == QTextDocument::StyleSheetResource) {
            value = QString::fromUtf8(bytes);
        } else {
            value = bytes;
        }
        // Kept, so that drawing does not decode a picture again each time.
        addResource(type, name, value);
        return value;
    }

    // Qt's parser takes only links that name their type; a page of today names none.
    QString linkedStyleSheets(const QString& page)
    {
        static const QRegularExpression linkTag(QStringLiteral("<link\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression styleSheetRel(QStringLiteral("\\brel\\s*=\\s*[\"']?stylesheet\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                             QRegularExpression::CaseInsensitiveOption);
        QString sheets;
        auto links = linkTag.globalMatch(page);
        while (links.hasNext()) {
            QString tag = links.next().captured(0);
            auto reference = href.match(tag);
            if (!styleSheetRel.match(tag).hasMatch() || !reference.hasMatch())
                continue;
            QString name = reference.captured(1) + reference.captured(2) + reference.captured(3);
            QVariant sheet = loadResource(QTextDocument::StyleSheetResource, QUrl(name));
            if (sheet.isValid())
                sheets += withNewerBlocksAsClasses(sheet.toString()) + QLatin1Char('\n');
        }
        return sheets;
    }

    // Qt loads a picture only when it draws it; asking at once lists the missing ones now.
    void askForPictures()
    {
        for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                QTextCharFormat format = fragment.fragment().charFormat();
                if (format.isImageFormat())
                    resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
            }
        }
    }

    // Qt's parser knows no srcset: the picture for the screen's density goes in as the src, and
    // is drawn at its size in points.
    QString withPicturesForDensity(const QString& page, double pixelRatio)
    {
        static const QRegularExpression imgTag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression srcset(
            QStringLiteral("(?<![\\w-])srcset\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression src(QStringLiteral("(?<![\\w-])src\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
        QString rewritten;
        qsizetype copied = 0;
        auto tags = imgTag.globalMatch(page);
        while (tags.hasNext()) {
            auto tag = tags.next();
            auto offered = srcset.match(tag.captured(0));
            auto chosen = offered.hasMatch() ? candidateFor(candidatesOf(attributeValue(offered)), pixelRatio)
                                             : std::nullopt;
            if (!chosen)
                continue;
            QString reference = chosen->reference;
            reference.replace(u'"', QStringLiteral("&quot;"));
            QString rebuilt = tag.captured(0);
            rebuilt.remove(src);
            rebuilt.insert(4, QStringLiteral(" src=\"%1\"").arg(reference));
            densities[baseURL.resolved(QUrl(chosen->reference)).toString(QUrl::FullyEncoded).toStdString()] =
                chosen->density;
            rewritten += page.mid(copied, tag.capturedStart(0) - copied) + rebuilt;
            copied = tag.capturedEnd(0);
        }
        return rewritten + page.mid(copied);
    }

    QUrl baseURL;
    Resources given;
    std::set<std::string> missing;
    // By absolute URL: the pixel density of a picture chosen from a srcset.
    std::map<std::string, double> densities;
};

WebPage::WebPage(const std::string& html, const std::string& baseURL, const Resources& resources, float layoutWidth,
                 float pixelRatio)
    : document_(std::make_unique<Document>(QUrl(QString::fromStdString(baseURL)), resources))
{
    addBundleFonts();
    QFont font(QString::fromLatin1(kDefaultFamily));
    font.setPixelSize(kDefaultFontPixels);
    document_->setDefaultFont(font);
    document_->setBaseUrl(document_->baseURL);
    QString page = QString::fromStdString(html);
    QString linked = document_->linkedStyleSheets(page);
    document_->setDefaultStyleSheet(QString::fromLatin1(kBaseStyleSheet) + linked);
    document_->setHtml(withNewerBlocksAsDivisions(document_->withPicturesForDensity(page, pixelRatio)));
    keepBodySpacing(*document_, WebPageBodySpacing::fromStyleSheets((linked + embeddedStyleSheets(page)).toStdString()));
    dropHeadingScaling(*document_);
    document_->setTextWidth(layoutWidth);
    document_->askForPictures();
}

WebPage::~WebPage() = default;

const std::set<std::string>& WebPage::missingResources() const
{
    return document_->missing;
}

Size WebPage::size() const
{
    QSizeF laidOut = document_->documentLayout()->documentSize();
    return {float(std::max(laidOut.width(), document_->textWidth())), float(laidOut.height())};
}

void WebPage::draw(GraphicsContext& context, Rect rect) const
{
    QPainter& painter = context.backend().painter;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QRectF clip(rect.minX(), rect.minY(), rect.width(), rect.height());
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext paint;
    paint.clip = clip;
    paint.palette.setColor(QPalette::Text, Qt::black);
    document_->documentLayout()->draw(&painter, paint);
    painter.restore();
}

std::optional<std::string> WebPage::linkAt(Point point) const
{
    QString href = document_->documentLayout()->anchorAt(QPointF(point.x, point.y));
    if (href.isEmpty())
        return std::nullopt;
    return document_->baseURL.resolved(QUrl(href)).toString(QUrl::FullyEncoded).toStdString();
}

std::string WebPage::plainText() const
{
    return document_->toPlainText().toStdString();
}

std::string WebPage::decodedHTML(const std::string& body, const std::optional<std::string>& contentType)
{
    QByteArray bytes = QByteArray::fromStdString(body);
    if (auto named = contentType ? charsetOf(*contentType) : std::nullopt) {
        QStringDecoder decoder(named->c_str());
        if (decoder.isValid())
            return QString(decoder(bytes)).toStdString();
    }
    auto declared = QStringConverter::encodingForHtml(bytes);
    QStringDecoder decoder(declared.value_or(QStringConverter::Utf8));
    return QString(decoder(bytes)).toStdString();
}

} // namespace ui
