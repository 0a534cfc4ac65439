#pragma once

#include "catalogue/Background.h"
#include "workbench/paging/BackgroundScrollViewDelegate.h"
#include "workbench/paging/PicturePagingView.h"

#include <vector>

// Every background of the catalogue, one full-screen page each, the picture stretched over its page.
// Made with std::make_shared.
class BackgroundScrollView : public PicturePagingView {
public:
    explicit BackgroundScrollView(std::vector<Background> backgrounds);

    const std::vector<Background>& backgrounds() const { return backgrounds_; }
    // Drops every built page; loadBackgroundViews builds them again.
    void setBackgrounds(std::vector<Background> backgrounds);

    BackgroundScrollViewDelegate* myDelegate() const { return myDelegate_; }
    void setMyDelegate(BackgroundScrollViewDelegate* delegate);

    // The window of the current page, the current page on screen with its picture.
    void loadBackgroundViews();
    // Memory is low: only the current page's window stays.
    void unloadBackgroundViews();

protected:
    std::string picturePath(int page) const override;
    ui::Rect pictureFrameInPage(const std::optional<media::Image>& picture) const override;
    void reportSelection(int page) override;

private:
    std::vector<Background> backgrounds_;
    BackgroundScrollViewDelegate* myDelegate_ = nullptr;
};
