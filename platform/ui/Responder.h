#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Key.h"

#include <string>

namespace ui {

// Something that takes part in the chain that touches and keys travel along: a view, a view
// controller, the window. What one does not handle goes on to its next responder.
class Responder {
public:
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // Keyboard focus. Typed text, deletion and keys go to the first responder, then along the chain.
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return firstResponder() == this; }
    static Responder* firstResponder();

    virtual void insertText(const std::string& text);
    virtual void deleteBackward();
    // True when handled somewhere along the chain.
    virtual bool keyPressed(Key key);

protected:
    // Called when focus arrives or leaves.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
};

} // namespace ui
