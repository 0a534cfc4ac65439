#pragma once

#include "platform/media/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScaledImageCache.h"
#include "platform/ui/TextPicture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ui {

// The usual numbering.
enum class ButtonType : int {
    Custom = 0,
    RoundedRect = 1,
};

// A control that shows, for its state, a background picture stretched over its bounds and a
// picture and a title centred in them. What is not set for a state is taken from the normal one.
class Button : public Control {
public:
    explicit Button(Rect frame = {}, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return type_; }

    // Null removes what was set for the state. state is ControlState bits, matched exactly.
    void setImage(std::optional<media::Image> image, unsigned state = ControlStateNormal);
    void setBackgroundImage(std::optional<media::Image> image, unsigned state = ControlStateNormal);
    void setTitle(std::optional<std::string> title, unsigned state = ControlStateNormal);
    void setTitleColor(std::optional<Color> color, unsigned state = ControlStateNormal);

    // For the state, falling back to the normal state.
    std::optional<media::Image> imageForState(unsigned state) const;
    std::optional<media::Image> backgroundImageForState(unsigned state) const;
    std::optional<std::string> titleForState(unsigned state) const;
    // Falls back to the normal state, then to the type's own colour.
    Color titleColorForState(unsigned state) const;

    std::optional<media::Image> currentImage() const { return imageForState(state()); }
    std::optional<media::Image> currentBackgroundImage() const { return backgroundImageForState(state()); }
    std::string currentTitle() const { return titleForState(state()).value_or(std::string()); }

    // Bold system font of 15 points unless set.
    const Font& titleFont() const { return titleFont_; }
    void setTitleFont(Font font);

    // A soft white glow at the centre while highlighted.
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool shows);
    // Darkens the pictures while highlighted, unless pictures are set for the highlighted state.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);

    void draw(GraphicsContext& context) override;
    Size sizeThatFits(Size size) const override;
    std::string displayedText() const override { return currentTitle(); }
    std::string pictureDescription() const override;

protected:
    void didMoveToWindow() override;

private:
    // A picture and its darkened copy, made once.
    using DarkenedPicture = std::optional<std::pair<media::Image, media::Image>>;

    // The picture to draw for the state, darkened where it should be.
    std::optional<media::Image> drawnPicture(const std::map<unsigned, media::Image>& pictures,
                                             DarkenedPicture& darkened);
    void drawContent(GraphicsContext& context, Rect box);

    ButtonType type_;
    std::map<unsigned, media::Image> images_;
    std::map<unsigned, media::Image> backgroundImages_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    Font titleFont_ = Font::boldSystemFontOfSize(15);
    bool showsTouchWhenHighlighted_ = false;
    bool adjustsImageWhenHighlighted_ = true;

    ScaledImageCache imageCache_;
    ScaledImageCache backgroundCache_;
    TextPicture titlePicture_;
    DarkenedPicture darkenedImage_;
    DarkenedPicture darkenedBackground_;
};

} // namespace ui
