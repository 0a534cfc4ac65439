#pragma once

#include "catalogue/Background.h"

// Told which background came to rest in the background paging view.
class BackgroundScrollViewDelegate {
public:
    virtual ~BackgroundScrollViewDelegate() = default;
    virtual void didSelectBackground(const Background& background, int index) = 0;
};
