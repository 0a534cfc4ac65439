#include "SvgSourceCheck.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

namespace {

const QString kSvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");

// What Qt SVG draws. Anything else it skips without a warning.
const QSet<QString>& drawnElements()
{
    static const QSet<QString> elements = {
        "svg", "g", "defs", "title", "desc", "metadata", "path", "rect", "circle", "ellipse", "line",
        "polyline", "polygon", "linearGradient", "radialGradient", "stop", "use", "text", "tspan",
    };
    return elements;
}

// Presentation properties Qt SVG ignores, as attributes or inside a style attribute.
const QStringList& ignoredProperties()
{
    static const QStringList properties = {"filter", "mask", "clip-path"};
    return properties;
}

QString atLine(const QXmlStreamReader& reader)
{
    return QStringLiteral(" (line %1)").arg(reader.lineNumber());
}

QString ignoredPropertyIn(const QXmlStreamAttributes& attributes)
{
    for (const QString& property : ignoredProperties()) {
        if (attributes.hasAttribute(property))
            return property;
    }
    QString style = attributes.value(QStringLiteral("style")).toString();
    for (const QString& declaration : style.split(';')) {
        QString name = declaration.section(':', 0, 0).trimmed();
        if (ignoredProperties().contains(name))
            return name;
    }
    return {};
}

bool referencesOutside(const QXmlStreamAttributes& attributes)
{
    for (const auto& attribute : attributes) {
        if (attribute.name() == QLatin1String("href") && !attribute.value().startsWith('#'))
            return true;
    }
    return false;
}

// A length in points: a plain number or one in "px" or "pt" (which this project treats alike).
double pointLength(QStringView text)
{
    QStringView number = text.trimmed();
    if (number.endsWith(QLatin1String("px")) || number.endsWith(QLatin1String("pt")))
        number.chop(2);
    bool ok = false;
    double value = number.toDouble(&ok);
    return ok ? value : 0;
}

QString problemOfElement(const QXmlStreamReader& reader)
{
    if (reader.namespaceUri() != kSvgNamespace)
        return {};
    QString name = reader.name().toString();
    if (!drawnElements().contains(name))
        return QStringLiteral("uses <%1>: art sources keep to shapes, paths, gradients and text").arg(name) +
               atLine(reader);
    QString property = ignoredPropertyIn(reader.attributes());
    if (!property.isEmpty())
        return QStringLiteral("uses the \"%1\" property on <%2>, which Qt SVG ignores").arg(property, name) + atLine(reader);
    if (referencesOutside(reader.attributes()))
        return QStringLiteral("refers to something outside the file on <%1>").arg(name) + atLine(reader);
    return {};
}

SvgSourceCheck::Result rootSize(const QXmlStreamReader& reader)
{
    if (reader.name() != QLatin1String("svg") || reader.namespaceUri() != kSvgNamespace)
        return {QStringLiteral("is not an SVG document (its root is <%1>)").arg(reader.name()), {}};
    QSizeF size(pointLength(reader.attributes().value(QStringLiteral("width"))),
                pointLength(reader.attributes().value(QStringLiteral("height"))));
    if (size.width() <= 0 || size.height() <= 0)
        return {QStringLiteral("needs width and height attributes in points on <svg>"), {}};
    return {{}, size};
}

} // namespace

SvgSourceCheck::Result SvgSourceCheck::checkFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot be read: ") + file.errorString(), {}};
    return checkData(file.readAll());
}

SvgSourceCheck::Result SvgSourceCheck::checkData(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    Result result;
    bool atRoot = true;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (atRoot) {
            result = rootSize(reader);
            if (!result.problem.isEmpty())
                return result;
            atRoot = false;
        }
        result.problem = problemOfElement(reader);
        if (!result.problem.isEmpty())
            return result;
        result.hasText = result.hasText || reader.name() == QLatin1String("text");
    }
    if (reader.hasError())
        return {QStringLiteral("is not well-formed XML: %1").arg(reader.errorString()) + atLine(reader), {}};
    if (atRoot)
        return {QStringLiteral("has no <svg> element"), {}};
    return result;
}
