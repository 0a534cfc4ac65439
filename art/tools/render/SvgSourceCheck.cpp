/*
 * Reads an SVG source as plain XML and refuses what Qt SVG would leave out without a word, so that
 * a drawing cannot quietly lose a part. checkData walks the elements in document order: the root
 * has to supply the namespace and the size, then each start element, the root included, is tested
 * for its name, its properties and its references. The first problem found ends the walk.
 * Otherwise the result carries the canvas size in points and whether there is any text.
 */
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
    // Splits the style by hand: "fill:red; mask : url(#m)" gives "fill:red" and " mask : url(#m)",
    // and the part before the first colon, trimmed, is "mask". Values are not looked at, so even
    // "mask:none" is refused.
    for (const QString& declaration : style.split(';')) {
        QString name = declaration.section(':', 0, 0).trimmed();
        if (ignoredProperties().contains(name))
            return name;
    }
    return {};
}

// The targets of the url(...) references in a presentation value, without quotes.
QStringList urlReferencesIn(QStringView value)
{
    QStringList references;
    qsizetype from = 0;
    // A value may hold several references; the search goes on from the end of the last one, so it
    // always moves forward.
    while ((from = value.indexOf(QLatin1String("url("), from, Qt::CaseInsensitive)) >= 0) {
        qsizetype start = from + 4;
        qsizetype end = value.indexOf(')', start);
        // An unclosed url( runs to the end of the value, so its target is still checked.
        if (end < 0)
            end = value.size();
        QString reference = value.mid(start, end - start).trimmed().toString();
        // The length test keeps a lone quote mark from counting as both the opening and the
        // closing one. For url('a.svg#g') the reference becomes a.svg#g.
        if (reference.size() >= 2 && (reference.front() == '"' || reference.front() == '\'') &&
            reference.back() == reference.front())
            reference = reference.mid(1, reference.size() - 2).trimmed();
        references.append(reference);
        from = end;
    }
    return references;
}

// Qt SVG neither loads other files nor says that it did not.
bool isInsideTheFile(const QString& reference)
{
    // An empty reference does not start with # either, so it counts as outside the file.
    return reference.startsWith('#');
}

// The first reference to another file: an href, or a url() in any attribute (fill, stroke, style...).
QString outsideReferenceIn(const QXmlStreamAttributes& attributes)
{
    for (const auto& attribute : attributes) {
        QString reference = attribute.value().toString();
        // name() leaves out the prefix, so this catches both href and xlink:href; the message
        // shows the qualified name as written in the source.
        if (attribute.name() == QLatin1String("href") && !isInsideTheFile(reference))
            return QStringLiteral("\"%1\" in its %2").arg(reference, attribute.qualifiedName());
        for (const QString& url : urlReferencesIn(attribute.value())) {
            if (!isInsideTheFile(url))
                return QStringLiteral("\"url(%1)\" in its %2").arg(url, attribute.qualifiedName());
        }
    }
    return {};
}

// A length in points: a plain number or one in "px" or "pt" (which this project treats alike).
double pointLength(QStringView text)
{
    QStringView number = text.trimmed();
    if (number.endsWith(QLatin1String("px")) || number.endsWith(QLatin1String("pt")))
        number.chop(2);
    bool ok = false;
    double value = number.toDouble(&ok);
    // Zero stands for a missing or unreadable length: "320pt" gives 320, but "50%" and "10em" give
    // 0, which rootSize then refuses.
    return ok ? value : 0;
}

QString problemOfElement(const QXmlStreamReader& reader)
{
    // Elements of other namespaces, such as an editor's own data, are passed over. The walk still
    // goes into them, so an SVG element nested inside one is checked as usual.
    if (reader.namespaceUri() != kSvgNamespace)
        return {};
    QString name = reader.name().toString();
    if (!drawnElements().contains(name))
        return QStringLiteral("uses <%1>: art sources keep to shapes, paths, gradients and text").arg(name) +
               atLine(reader);
    QString property = ignoredPropertyIn(reader.attributes());
    if (!property.isEmpty())
        return QStringLiteral("uses the \"%1\" property on <%2>, which Qt SVG ignores").arg(property, name) + atLine(reader);
    QString outside = outsideReferenceIn(reader.attributes());
    if (!outside.isEmpty())
        return QStringLiteral("refers to something outside the file (%1) on <%2>").arg(outside, name) + atLine(reader);
    return {};
}

SvgSourceCheck::Result rootSize(const QXmlStreamReader& reader)
{
    // Tested before the namespace, so that a file of another type is told what it is instead of
    // being asked for an xmlns.
    if (reader.name() != QLatin1String("svg"))
        return {QStringLiteral("is not an SVG document (its root is <%1>)").arg(reader.name()), {}};
    // Qt SVG draws such a file anyway, but the rules here go by namespace and would pass all of it
    // unchecked; browsers show it as plain XML.
    if (reader.namespaceUri().isEmpty())
        return {QStringLiteral("lacks the SVG namespace: add xmlns=\"%1\" to <svg>").arg(kSvgNamespace) + atLine(reader),
                {}};
    if (reader.namespaceUri() != kSvgNamespace)
        return {QStringLiteral("puts <svg> in the namespace \"%1\" instead of the SVG namespace \"%2\"")
                        .arg(reader.namespaceUri(), kSvgNamespace) +
                    atLine(reader),
                {}};
    QSizeF size(pointLength(reader.attributes().value(QStringLiteral("width"))),
                pointLength(reader.attributes().value(QStringLiteral("height"))));
    // The size sets the scale of everything rendered later, and a zero would end up as a divisor
    // when a canvas is fitted to a screen.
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
            // Replaces the whole result, which is harmless as nothing has been gathered before the
            // root.
            result = rootSize(reader);
            if (!result.problem.isEmpty())
                return result;
            atRoot = false;
        }
        // Runs for the root too, so a filter or an outside reference on <svg> itself is found.
        result.problem = problemOfElement(reader);
        if (!result.problem.isEmpty())
            return result;
        // Once set it stays set. A tspan needs no test of its own, since it belongs inside a text
        // element.
        result.hasText = result.hasText || reader.name() == QLatin1String("text");
    }
    // The reader also stops at its end when the XML breaks, so this has to come before the result
    // is trusted; a size already read from the root is dropped. It also precedes the root test,
    // because an empty file is an XML error first.
    if (reader.hasError())
        return {QStringLiteral("is not well-formed XML: %1").arg(reader.errorString()) + atLine(reader), {}};
    if (atRoot)
        return {QStringLiteral("has no <svg> element"), {}};
    return result;
}
