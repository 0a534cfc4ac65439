#pragma once

#include "catalogue/ScreenFrame.h"

// Hears which screen frame the user picked from the full list.
class FramePickerViewControllerDelegate {
public:
    virtual ~FramePickerViewControllerDelegate() = default;
    virtual void didPickFrame(const ScreenFrame& screenFrame) = 0;
};
