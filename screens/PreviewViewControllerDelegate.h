#pragma once

// Told when the lock-screen preview has ended and closed itself.
class PreviewViewControllerDelegate {
public:
    virtual ~PreviewViewControllerDelegate() = default;
    virtual void didFinishPreview() = 0;
};
