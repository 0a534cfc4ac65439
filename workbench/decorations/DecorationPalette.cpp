/*
 * Lays out decoration thumbnails as a row of square buttons in a strip that scrolls sideways, and
 * supplies the frames between which the strip slides. The strip starts at its hidden frame; moving
 * it is left to the caller.
 */
#include "workbench/decorations/DecorationPalette.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "workbench/decorations/DecorationLayout.h"

ui::Rect DecorationPalette::hiddenFrame(float screenWidth)
{
    // The strip spans -50 to 0, so its lower edge just touches the top of the screen.
    return {{0, -kHeight}, {screenWidth, kHeight}};
}

ui::Rect DecorationPalette::shownFrame(float screenWidth)
{
    return {{0, kShownY}, {screenWidth, kHeight}};
}

std::shared_ptr<ui::ScrollView> DecorationPalette::makeStrip(const std::vector<Decoration>& decorations,
                                                             float screenWidth,
                                                             const std::function<void(ui::Control&)>& onTap)
{
    auto strip = std::make_shared<ui::ScrollView>(hiddenFrame(screenWidth));
    strip->setScrollEnabled(true);
    // Twelve entries make the content 600 points wide. Its height equals the strip's, which leaves
    // nothing to scroll vertically.
    strip->setContentSize({static_cast<float>(decorations.size()) * kCellSize, kHeight});
    strip->setShowsVerticalScrollIndicator(false);
    strip->setShowsHorizontalScrollIndicator(false);
    for (std::size_t i = 0; i < decorations.size(); ++i) {
        auto cell = std::make_shared<ui::Button>(ui::Rect{{static_cast<float>(i) * kCellSize, 0}, {kCellSize, kCellSize}});
        cell->setTag(static_cast<int>(i));
        cell->addTarget(strip.get(), onTap, ui::ControlEventTouchUpInside);
        // An unreadable picture leaves the cell empty; it still places its decoration.
        auto picture = DecorationLayout::picture(decorations[i].filename());
        // Taken before the picture is moved into the thumbnail below.
        ui::Size size = picture ? ui::Size{picture->width(), picture->height()} : ui::Size{};
        auto thumbnail = std::make_shared<ui::ImageView>(thumbnailFrame(size));
        thumbnail->setContentMode(ui::ContentMode::ScaleAspectFit);
        thumbnail->setImage(std::move(picture));
        // The frame was made at the origin, so it is centred here: a 30 x 20 thumbnail ends up at
        // (10, 15) in its cell.
        thumbnail->setCenter({kCellSize / 2, kCellSize / 2});
        cell->addSubview(thumbnail);
        strip->addSubview(cell);
    }
    return strip;
}

ui::Rect DecorationPalette::thumbnailFrame(ui::Size pictureSize)
{
    // A picture of 80 x 40 gets the 50 x 50 frame, and the aspect-fit mode then draws it at 50 x
    // 25.
    if (pictureSize.width <= kCellSize)
        return {{0, 0}, pictureSize};
    return {{0, 0}, {kCellSize, kCellSize}};
}
