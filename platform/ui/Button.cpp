/*
 * Draws a button from pictures, titles and colours stored per control state, and measures it.
 * Setters write to the maps and ask for a redraw when an entry really changed; drawing looks up
 * the entry for the present state, with the normal state as fallback. The layers go down as
 * rounded box, background, picture with title, then touch glow. Darkened copies and drawing caches
 * are kept between draws and let go when the button leaves its window.
 */
#include "platform/ui/Button.h"

#include "platform/media/ImagePixels.h"
#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/TextMeasurement.h"

#include <QRadialGradient>

#include <algorithm>

namespace ui {

namespace {

constexpr float kGlowRadius = 20;
constexpr float kDarkening = 0.35f;
constexpr float kRoundedRectRadius = 9;
constexpr Color kRoundedRectTitle{0.22f, 0.33f, 0.53f, 1};
constexpr Color kRoundedRectBorder{0.55f, 0.55f, 0.58f, 1};
constexpr Color kRoundedRectHighlight{0.16f, 0.44f, 0.91f, 1};

// The whole state mask is the key, not its single bits: a combined state without an entry of its
// own goes straight to the normal one.
template <typename Value>
std::optional<Value> forState(const std::map<unsigned, Value>& values, unsigned state)
{
    auto found = values.find(state);
    if (found == values.end())
        found = values.find(ControlStateNormal);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

// No value removes the entry, so the state falls back to normal again. The result tells whether
// the map changed, which is what the setters base their redraw on.
template <typename Value>
bool storeForState(std::map<unsigned, Value>& values, std::optional<Value> value, unsigned state,
                   bool (*same)(const Value&, const Value&))
{
    auto found = values.find(state);
    if (!value) {
        if (found == values.end())
            return false;
        values.erase(found);
        return true;
    }
    if (found != values.end() && same(found->second, *value))
        return false;
    values.insert_or_assign(state, std::move(*value));
    return true;
}

// Compares shared pixels, not their content: cheap, but two separately decoded copies of one
// picture count as different.
bool samePicture(const media::Image& a, const media::Image& b)
{
    return a.sharesPixelsWith(b);
}

template <typename Value>
bool equal(const Value& a, const Value& b)
{
    return a == b;
}

media::Image darkened(const media::Image& picture)
{
    auto pixels = std::make_shared<media::Image::Pixels>();
    // A deep copy, because other images may share these pixels and must not turn dark.
    pixels->image = picture.pixels().image.copy();
    QPainter painter(&pixels->image);
    // SourceAtop keeps the picture's own alpha, so transparent parts stay transparent. Black at
    // 0.35 leaves 65% of the colour: an opaque 200 becomes 130.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(pixels->image.rect(), QColor::fromRgbF(0, 0, 0, kDarkening));
    painter.end();
    media::Image result(std::move(pixels), picture.scale());
    result.setSource(picture.source());
    return result;
}

// The picture's size in points, made smaller (aspect kept) until it fits the box.
Size shrunkToFit(Size picture, Size box)
{
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    // The 1 keeps small pictures from growing. A 200 x 100 picture in a 100 x 80 box takes min(1,
    // 0.5, 0.8) = 0.5 and becomes 100 x 50.
    const float factor = std::min({1.0f, box.width / picture.width, box.height / picture.height});
    return {picture.width * std::max(0.0f, factor), picture.height * std::max(0.0f, factor)};
}

void drawRoundedRect(QPainter& painter, Rect box, bool highlighted)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(toQColor(kRoundedRectBorder), 1));
    painter.setBrush(toQColor(highlighted ? kRoundedRectHighlight : Color::white()));
    // The pen is 1 wide and centred on its path, so the half-unit inset keeps the border inside
    // the box.
    painter.drawRoundedRect(QRectF(box.minX() + 0.5, box.minY() + 0.5, box.width() - 1, box.height() - 1),
                            kRoundedRectRadius, kRoundedRectRadius);
    painter.restore();
}

void drawGlow(QPainter& painter, Point centre)
{
    // The gradient reaches full transparency exactly at the circle's radius, so no edge shows. The
    // radius does not depend on the button's size.
    QRadialGradient glow(QPointF(centre.x, centre.y), kGlowRadius);
    glow.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.9f));
    glow.setColorAt(0.4, QColor::fromRgbF(1, 1, 1, 0.5f));
    glow.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(centre.x, centre.y), kGlowRadius, kGlowRadius);
    painter.restore();
}

} // namespace

Button::Button(Rect frame, ButtonType type) : Control(frame), type_(type) {}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type)
{
    return std::make_shared<Button>(Rect{}, type);
}

void Button::setImage(std::optional<media::Image> image, unsigned state)
{
    if (storeForState(images_, std::move(image), state, &samePicture))
        setNeedsDisplay();
}

void Button::setBackgroundImage(std::optional<media::Image> image, unsigned state)
{
    if (storeForState(backgroundImages_, std::move(image), state, &samePicture))
        setNeedsDisplay();
}

void Button::setTitle(std::optional<std::string> title, unsigned state)
{
    if (storeForState(titles_, std::move(title), state, &equal<std::string>))
        setNeedsDisplay();
}

void Button::setTitleColor(std::optional<Color> color, unsigned state)
{
    if (storeForState(titleColors_, color, state, &equal<Color>))
        setNeedsDisplay();
}

std::optional<media::Image> Button::imageForState(unsigned state) const
{
    return forState(images_, state);
}

std::optional<media::Image> Button::backgroundImageForState(unsigned state) const
{
    return forState(backgroundImages_, state);
}

std::optional<std::string> Button::titleForState(unsigned state) const
{
    return forState(titles_, state);
}

Color Button::titleColorForState(unsigned state) const
{
    // A colour stored for the normal state also wins while highlighted; the defaults below apply
    // when neither state has one.
    if (auto color = forState(titleColors_, state))
        return *color;
    if (type_ == ButtonType::RoundedRect)
        return (state & ControlStateHighlighted) ? Color::white() : kRoundedRectTitle;
    return Color::white();
}

void Button::setTitleFont(Font font)
{
    if (font == titleFont_)
        return;
    titleFont_ = std::move(font);
    setNeedsDisplay();
}

void Button::setShowsTouchWhenHighlighted(bool shows)
{
    if (shows == showsTouchWhenHighlighted_)
        return;
    showsTouchWhenHighlighted_ = shows;
    // The glow is drawn only while highlighted, so otherwise nothing visible has changed.
    if (isHighlighted())
        setNeedsDisplay();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    if (adjusts == adjustsImageWhenHighlighted_)
        return;
    adjustsImageWhenHighlighted_ = adjusts;
    if (isHighlighted())
        setNeedsDisplay();
}

std::optional<media::Image> Button::drawnPicture(const std::map<unsigned, media::Image>& pictures,
                                                 DarkenedPicture& darkenedCopy)
{
    auto picture = forState(pictures, state());
    // Darkening stands in for a missing highlighted picture: when the exact state has an entry,
    // that one is drawn as it is.
    const bool darken = picture && isHighlighted() && adjustsImageWhenHighlighted_
                     && !pictures.contains(state());
    if (!darken)
        return picture;
    // The copy is kept together with its original and made again only when the original's pixels
    // differ, so repeated highlighted draws don't darken anew.
    if (!darkenedCopy || !darkenedCopy->first.sharesPixelsWith(*picture))
        darkenedCopy.emplace(*picture, darkened(*picture));
    return darkenedCopy->second;
}

void Button::draw(GraphicsContext& context)
{
    // The presentation bounds are used so that the contents follow a running size animation.
    const Rect box = presentation().bounds;
    if (type_ == ButtonType::RoundedRect)
        drawRoundedRect(context.backend().painter, box, isHighlighted());
    if (auto background = drawnPicture(backgroundImages_, darkenedBackground_))
        backgroundCache_.draw(context, *background, box);
    drawContent(context, box);
    if (showsTouchWhenHighlighted_ && isHighlighted())
        drawGlow(context.backend().painter, box.center());
}

// The picture and the title side by side, the pair centred in the box.
void Button::drawContent(GraphicsContext& context, Rect box)
{
    auto picture = drawnPicture(images_, darkenedImage_);
    const Size pictureSize = picture ? shrunkToFit({picture->width(), picture->height()}, box.size) : Size{};
    const std::string title = currentTitle();
    // The picture takes its width first and the title gets what is left; a longer title is cut in
    // its middle.
    const float titleRoom = std::max(0.0f, box.width() - pictureSize.width);
    const float titleWidth = title.empty() ? 0 : std::min(titleRoom, sizeOfText(title, titleFont_).width);
    // In a box 100 wide, a picture of 20 and a title of 50 leave 30 over: the picture starts at 15
    // and the title at 35.
    float x = box.minX() + (box.width() - pictureSize.width - titleWidth) / 2;
    if (picture && pictureSize.width > 0) {
        imageCache_.draw(context, *picture,
                         {{x, box.minY() + (box.height() - pictureSize.height) / 2}, pictureSize});
        x += pictureSize.width;
    }
    if (titleWidth > 0) {
        TextPicture::Style style{titleFont_, titleColorForState(state()), TextAlignment::Center, 1,
                                 LineBreakMode::MiddleTruncation};
        titlePicture_.draw(context, title, style, {{x, box.minY()}, {titleWidth, box.height()}});
    }
}

// Ignores the size offered. A 20 x 20 picture with a 50 x 16 title needs 70 x 20; a 100 x 30
// background raises that to 100 x 30.
Size Button::sizeThatFits(Size) const
{
    Size content;
    if (auto picture = currentImage())
        content = {picture->width(), picture->height()};
    const std::string title = currentTitle();
    if (!title.empty()) {
        Size text = sizeOfText(title, titleFont_);
        content = {content.width + text.width, std::max(content.height, text.height)};
    }
    if (auto background = currentBackgroundImage())
        content = {std::max(content.width, background->width()), std::max(content.height, background->height())};
    return content;
}

// The picture's source comes before the background's; the text is empty when the button has
// neither.
std::string Button::pictureDescription() const
{
    if (auto picture = currentImage())
        return picture->source();
    if (auto background = currentBackgroundImage())
        return background->source();
    return {};
}

void Button::didMoveToWindow()
{
    Control::didMoveToWindow();
    // Still in a window, the caches remain useful. Without one they would only hold memory, and
    // the next draw fills them again.
    if (window())
        return;
    imageCache_.clear();
    backgroundCache_.clear();
    titlePicture_.clear();
    darkenedImage_.reset();
    darkenedBackground_.reset();
}

} // namespace ui
