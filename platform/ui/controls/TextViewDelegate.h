#pragma once

#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/controls/TextRange.h"

#include <string>

namespace ui {

class TextView;

// Told what the user does to a text view's text, and asked before it changes. Every callback is
// optional. A text view is a scroll view, so its delegate hears the scroll callbacks as well.
// The text view stays usable from inside every callback: a delegate may resign the focus, set the
// text or take the view out of the tree there.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    // Before the user's typing, deleting or a Return replaces range (byte offsets into text())
    // with replacement ("" for a deletion, "\n" for Return); false leaves the text as it is.
    virtual bool textViewShouldChangeTextInRange(TextView&, TextRange /*range*/, const std::string& /*replacement*/)
    {
        return true;
    }
    // After every change the user made (never after setText).
    virtual void textViewDidChange(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // After the user moved the caret or the selection, by an edit, a tap or a key.
    virtual void textViewDidChangeSelection(TextView&) {}
};

} // namespace ui
