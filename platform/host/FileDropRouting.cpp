#include "platform/host/FileDropRouting.h"

#include "platform/host/FileDropTarget.h"
#include "platform/ui/Application.h"

namespace host {

FileDropRouting::Taker FileDropRouting::takerFor(const std::string& path) const
{
    if (pickerTarget_ && pickerTarget_->acceptsDrops() && pickerTarget_->acceptsDroppedFile(path))
        return Taker::Picker;
    return ui::Application::shared().canOpenFile(path) ? Taker::Application : Taker::None;
}

FileDropRouting::Taker FileDropRouting::drop(const std::string& path, Taker taker)
{
    if (taker == Taker::None)
        return Taker::None;
    if (taker == Taker::Picker && pickerTarget_ && pickerTarget_->acceptsDrops()) {
        pickerTarget_->fileDropped(path);
        return Taker::Picker;
    }
    return ui::Application::shared().openFile(path) ? Taker::Application : Taker::None;
}

} // namespace host
