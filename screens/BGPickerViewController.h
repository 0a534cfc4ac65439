/*
 * Declares the backgrounds' side of the shared picker: the list it shows and the hooks the grid
 * calls for its count, its footer, its pictures and its taps. One list stands behind all of them,
 * so an index means the same record when it is drawn and when it is tapped.
 */
#pragma once

#include "catalogue/Background.h"
#include "screens/ThumbnailPickerViewController.h"

#include <utility>
#include <vector>

class BGPickerViewControllerDelegate;

// Every background of the catalogue as a grid of thumbnails; a tap reports one and closes.
class BGPickerViewController : public ThumbnailPickerViewController {
public:
    explicit BGPickerViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~BGPickerViewController() override;

    const std::vector<Background>& backgrounds() const { return backgrounds_; }
    void setBackgrounds(std::vector<Background> backgrounds) { backgrounds_ = std::move(backgrounds); }
    BGPickerViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(BGPickerViewControllerDelegate* delegate) { delegate_ = delegate; }

    void selectBackground(ui::Button& button);

protected:
    int recordCount() const override { return static_cast<int>(backgrounds_.size()); }
    // Must hold exactly one %d: the base passes a single int with it.
    const char* footerFormat() const override { return "Total %d skins"; }
    void showThumbnail(int index, ui::Button& button) override;
    void selectRecordOfButton(ui::Button& button) override { selectBackground(button); }

private:
    std::vector<Background> backgrounds_;
    // Not owned, so it must outlive its use here; null means a tap just closes the screen.
    BGPickerViewControllerDelegate* delegate_ = nullptr;
};
