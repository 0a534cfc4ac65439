#pragma once

#include "catalogue/ScreenFrame.h"

// Told which screen frame came to rest in the frame paging view.
class ScreenFrameScrollViewDelegate {
public:
    virtual ~ScreenFrameScrollViewDelegate() = default;
    virtual void didSelectScreenFrame(const ScreenFrame& screenFrame, int index) = 0;
};
