/*
 * Turns a decoration's data and picture into a draggable view whose subviews can be found again by
 * fixed tags. A note is sized from its measured text, with the picture behind the label, while a
 * sticker takes its size from the picture. Both are built at the origin, and a missing picture
 * still yields a view.
 */
#include "workbench/decorations/DecorationLayout.h"

#include "common/CommonUtils.h"
#include "platform/base/Path.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "workbench/ViewTags.h"
#include "workbench/decorations/DecorationInstance.h"
#include "workbench/decorations/DragableView.h"

namespace {

constexpr float kDoubleDensity = 2;

std::shared_ptr<ui::ImageView> pictureView(ui::Rect frame, std::optional<media::Image> picture)
{
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(std::move(picture));
    view->setTag(ViewTags::kDecorationPicture);
    return view;
}

} // namespace

std::optional<media::Image> DecorationLayout::picture(const std::string& filename)
{
    // At scale 2 a picture of 100 pixels measures 50 points; at scale 1 it measures 100.
    float scale = CommonUtils::isDoubleDensityDisplay() ? kDoubleDensity : 1;
    return media::Image::fromFile(base::Path::join(CommonUtils::decorationResPath(), filename), scale);
}

std::shared_ptr<DragableView> DecorationLayout::noteView(const DecorationInstance& instance, ui::Size textSize,
                                                         std::optional<media::Image> picture)
{
    // A text of 100 x 20 gives a label of 125 x 35 and a view of 165 x 85: 20 points on either
    // side, 20 above and 30 below.
    ui::Size label{textSize.width + kLabelExtraWidth, textSize.height + kLabelExtraHeight};
    auto view = std::make_shared<DragableView>(
        ui::Rect{{0, 0}, {label.width + 2 * kLabelMargin, label.height + kLabelMargin + kLabelBottomMargin}});

    auto background = pictureView(view->bounds(), std::move(picture));
    // The note's edges and corners keep their drawn size however large the text makes it.
    background->setContentStretch({{0.5f, 0.5f}, {0, 0}});
    // The picture goes in before the label, or it would cover the text.
    view->addSubview(background);

    auto text = std::make_shared<ui::Label>(ui::Rect{{kLabelMargin, kLabelMargin}, label});
    text->setTag(ViewTags::kNoteTextLabel);
    text->setText(instance.text());
    text->setTextColor(instance.textColor());
    text->setFont(instance.textFont());
    text->setBackgroundColor(ui::Color::clear());
    text->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // Zero lifts the limit on lines, so long text wraps instead of being cut to one line.
    text->setNumberOfLines(0);
    view->addSubview(text);
    return view;
}

std::shared_ptr<DragableView> DecorationLayout::stickerView(std::optional<media::Image> picture)
{
    // The size is read before the picture is moved into the image view below. Without a picture
    // the view has no area.
    ui::Size size = picture ? ui::Size{picture->width(), picture->height()} : ui::Size{};
    auto view = std::make_shared<DragableView>(ui::Rect{{0, 0}, size});
    view->addSubview(pictureView(view->bounds(), std::move(picture)));
    return view;
}
