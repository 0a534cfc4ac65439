/*
 * Loads a source through steps that can each refuse it: the source rules, Qt's parser, and any
 * warning raised while parsing. An object exists only when all have passed, so render uses
 * renderer_ unchecked. Parsing and drawing share the collection in QtSvgWarnings; each empties it
 * first and takes what it gathered afterwards, so overlapping work would mix up whose warnings are
 * whose.
 */
#include "SvgPicture.h"

#include "QtSvgWarnings.h"
#include "SvgSourceCheck.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>

namespace {

// Made only for sources with text: it costs start-up time and talks on the console.
void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    // Set before the application object is made, because that is when Qt picks its platform;
    // "offscreen" needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because QGuiApplication keeps referring to argc and argv as long as it lives, here
    // until the process ends.
    static int argc = 1;
    static char name[] = "pindrel_art_render";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace

SvgPicture::SvgPicture(QString path, QByteArray data, QSizeF pointSize, std::unique_ptr<QSvgRenderer> renderer)
    : path_(std::move(path)), data_(std::move(data)), pointSize_(pointSize), renderer_(std::move(renderer))
{
}

// Defined here, where QSvgRenderer is a complete type, as the unique_ptr needs to delete it.
SvgPicture::~SvgPicture() = default;

QRectF SvgPicture::viewBox() const
{
    return renderer_->viewBoxF();
}

SvgPicture::Loaded SvgPicture::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, path + QStringLiteral(": cannot be read: ") + file.errorString()};
    return fromData(path, file.readAll());
}

SvgPicture::Loaded SvgPicture::fromData(const QString& path, const QByteArray& data)
{
    auto refused = [&path](const QString& problem) { return Loaded{nullptr, path + ": " + problem}; };
    auto check = SvgSourceCheck::checkData(data);
    if (!check.problem.isEmpty())
        return refused(check.problem);
    // Comes before parsing, so that fonts are available once Qt meets the text.
    if (check.hasText)
        ensureGuiApplication();

    QtSvgWarnings::install();
    QtSvgWarnings::take();
    auto renderer = std::make_unique<QSvgRenderer>(data);
    // Qt calls data it parses "<input>"; the caller names the file.
    QString warnings = QtSvgWarnings::takeJoined().replace(QStringLiteral("<input>:"), QStringLiteral("line "));
    if (!renderer->isValid())
        return refused(QStringLiteral("cannot be read by Qt SVG") + (warnings.isEmpty() ? "" : ": " + warnings));
    if (!warnings.isEmpty())
        return refused(QStringLiteral("makes Qt SVG warn: ") + warnings);
    return {std::unique_ptr<SvgPicture>(new SvgPicture(path, data, check.pointSize, std::move(renderer))), {}};
}

SvgPicture::Rendered SvgPicture::render(QSize pixelSize, const QRectF& target) const
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {{}, QStringLiteral("cannot get a %1 x %2 picture").arg(pixelSize.width()).arg(pixelSize.height())};
    image.fill(Qt::transparent);
    // Drops leftovers, so that this drawing is not blamed for earlier warnings.
    QtSvgWarnings::take();
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer_->render(&painter, target);
    }
    QString warnings = QtSvgWarnings::takeJoined();
    if (!warnings.isEmpty())
        return {{}, QStringLiteral("makes Qt SVG warn while drawing: ") + warnings};
    return {image, {}};
}
