#pragma once

#include "platform/media/MediaType.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
class NavigationBar;
} // namespace ui

namespace media {

class ImagePickerControllerDelegate;

// The photo library's picker: a dark full screen with a "Photos" bar and Cancel, and a hint to
// drop a picture or choose one. The host's photo library (PhotoLibraryBackend) brings the answer
// while the picker is on screen; the picker hands it to its delegate, once, and waits there to be
// dismissed by whoever presented it.
class ImagePickerController : public ui::ViewController {
public:
    ImagePickerController();
    ~ImagePickerController() override;

    ImagePickerControllerDelegate* delegate() const { return delegate_; }
    // Not owned; a cleared delegate is never called again. Without one the picker takes no answer:
    // an answer needs someone to hear it and dismiss the picker.
    void setDelegate(ImagePickerControllerDelegate* delegate);
    const std::vector<MediaType>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<MediaType> types) { mediaTypes_ = std::move(types); }

    // For the photo library. On screen, with a delegate, and not yet answered in this
    // presentation: a picker answers once from being presented until it is dismissed, however
    // often screens put over it come and go.
    bool isAwaitingAnswer() const { return onScreen_ && !answered_ && delegate_ != nullptr; }
    // Answers with the picture at path. False when the picker is not waiting or the file cannot
    // be taken: then it stays open and says why.
    bool finishWithFile(const std::string& path);
    // Answers that nothing was chosen (the Cancel button does the same); nothing when not waiting.
    void cancel();
    // What the screen says under the hint (a file that could not be taken); empty for nothing.
    const std::string& message() const { return message_; }

    void loadView() override;
    void viewDidUnload() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void buildBar(ui::View& root);
    void buildHint(ui::View& root);
    void layOutHint();
    void showMessage(std::string message);
    void chooseRequested();
    void askBackendForAnswer();
    void tellBackendNotWaiting();
    void markAnswered();
    std::shared_ptr<ImagePickerController> sharedSelf();

    ImagePickerControllerDelegate* delegate_ = nullptr;
    std::vector<MediaType> mediaTypes_{MediaType::Image};
    std::shared_ptr<ui::NavigationBar> bar_;
    std::shared_ptr<ui::Label> hint_;
    std::shared_ptr<ui::Button> chooseButton_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::string message_;
    bool onScreen_ = false;
    bool answered_ = false;
};

} // namespace media
