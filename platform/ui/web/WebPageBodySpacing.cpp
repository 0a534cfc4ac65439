/*
 * Works out the space around a page's text by scanning the CSS with regular expressions instead of
 * a full parser. Declarations from rules that name the body are fed, in source order, into two
 * sets of four optional sides, one for margin and one for padding. A side left unset stays
 * distinct from one set to 0, and that decides whether the browser default applies when the two
 * sets are added up.
 */
#include "platform/ui/web/WebPageBodySpacing.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace ui {

namespace {

// The side names, the shorthand cases and the pointers in fromStyleSheets all follow this order,
// so they must change together.
enum Side { kTop, kRight, kBottom, kLeft };
using Sides = std::array<std::optional<float>, 4>;

// "12px", "0": a length in px; anything else (em, %, auto) is not one this layout can keep.
std::optional<float> pixels(const QString& value)
{
    static const QRegularExpression length(QStringLiteral("^(-?[0-9]*\\.?[0-9]+)(px)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    auto match = length.match(value.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    float number = match.captured(1).toFloat();
    // A bare number passes just when it is zero: "0" gives 0 and "12px" gives 12, but "12" is
    // refused.
    if (match.captured(2).isEmpty() && number != 0)
        return std::nullopt;
    return number;
}

// The one to four values of a shorthand, top, right, bottom, left as CSS spreads them.
void takeShorthand(Sides& sides, const QString& value)
{
    QStringList parts = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 4)
        return;
    std::array<std::optional<float>, 4> given;
    for (int i = 0; i < int(parts.size()); ++i) {
        // One unreadable part drops the whole shorthand, so "10px auto" leaves the sides as
        // earlier declarations set them.
        given[std::size_t(i)] = pixels(parts[i]);
        if (!given[std::size_t(i)])
            return;
    }
    auto at = [&](int index) { return given[std::size_t(index)]; };
    switch (parts.size()) {
    case 1:
        sides = {at(0), at(0), at(0), at(0)};
        break;
    case 2:
        sides = {at(0), at(1), at(0), at(1)};
        break;
    case 3:
        // "1px 2px 3px" gives top 1, right 2, bottom 3, and the left repeats the right's 2.
        sides = {at(0), at(1), at(2), at(1)};
        break;
    default:
        sides = {at(0), at(1), at(2), at(3)};
        break;
    }
}

void takeDeclaration(Sides& sides, const QString& property, const QString& value, const QString& name)
{
    static const std::array<QString, 4> kSideNames{QStringLiteral("top"), QStringLiteral("right"),
                                                  QStringLiteral("bottom"), QStringLiteral("left")};
    if (property == name) {
        takeShorthand(sides, value);
        return;
    }
    for (int side = kTop; side <= kLeft; ++side) {
        if (property == name + u'-' + kSideNames[std::size_t(side)]) {
            if (auto length = pixels(value))
                sides[std::size_t(side)] = length;
        }
    }
}

bool namesTheBody(const QString& selectors)
{
    // A whole list entry has to match: "h1, BODY" counts, "body.dark" does not.
    for (const QString& selector : selectors.split(u','))
        if (selector.trimmed().compare(QLatin1String("body"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

WebPageBodySpacing WebPageBodySpacing::fromStyleSheets(const std::string& css)
{
    // Comments go first, since one in front of a selector would keep it from equalling body.
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^}]*)\\}"));
    QString sheets = QString::fromStdString(css).remove(comment);
    Sides margin;
    Sides padding;
    auto rules = rule.globalMatch(sheets);
    while (rules.hasNext()) {
        auto match = rules.next();
        if (!namesTheBody(match.captured(1)))
            continue;
        for (const QString& declaration : match.captured(2).split(u';')) {
            auto colon = declaration.indexOf(u':');
            if (colon < 0)
                continue;
            QString property = declaration.left(colon).trimmed().toLower();
            QString value = declaration.mid(colon + 1).remove(QStringLiteral("!important")).trimmed();
            takeDeclaration(margin, property, value, QStringLiteral("margin"));
            takeDeclaration(padding, property, value, QStringLiteral("padding"));
        }
    }
    WebPageBodySpacing spacing;
    float* sides[] = {&spacing.top, &spacing.right, &spacing.bottom, &spacing.left};
    for (int side = kTop; side <= kLeft; ++side) {
        auto index = std::size_t(side);
        // Negative values are raised to 0 before adding: padding 12px with no margin gives 8 + 12
        // = 20, margin -5px with padding 12px gives 12.
        float around = margin[index].value_or(kBrowserDefault);
        *sides[index] = std::max(0.0f, around) + std::max(0.0f, padding[index].value_or(0));
    }
    return spacing;
}

} // namespace ui
