#pragma once

#include "catalogue/Background.h"

// Hears which background the user picked from the full list.
class BGPickerViewControllerDelegate {
public:
    virtual ~BGPickerViewControllerDelegate() = default;
    virtual void didPickBackground(const Background& background) = 0;
};
