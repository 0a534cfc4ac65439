#pragma once

class DragableView;

// Told when a placed decoration is double-tapped.
class DragableViewDelegate {
public:
    virtual ~DragableViewDelegate() = default;
    virtual void doubleTapOnView(DragableView& view) = 0;
};
