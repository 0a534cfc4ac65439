/*
 * Converts the touch's stored window points into a view's coordinates; a null view leaves them in
 * window coordinates.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace ui {

Point Touch::locationInView(const View* view) const
{
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const
{
    return view ? view->convertPointFrom(previous_, nullptr) : previous_;
}

} // namespace ui
