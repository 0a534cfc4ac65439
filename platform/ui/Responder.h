#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Key.h"
#include "platform/ui/KeyCommand.h"

#include <memory>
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
    // Takes the focus if this responder can and agrees, and the one that has it agrees to let go.
    bool becomeFirstResponder();
    // Gives the focus up if this responder agrees.
    bool resignFirstResponder();
    // Gives the focus up without asking, for when keeping it makes no sense: the window closes,
    // the responder leaves its window or can no longer take keys.
    void forceResignFirstResponder();
    bool isFirstResponder() const { return firstResponder() == this; }
    static Responder* firstResponder();

    virtual void insertText(const std::string& text);
    virtual void deleteBackward();
    // True when handled somewhere along the chain: handleKey here, then the next responders.
    virtual bool keyPressed(Key key);
    // A shortcut along the chain the same way: handleKeyCommand here, then the next responders.
    bool performKeyCommand(const KeyCommand& command);

    // What this responder does with a key or a shortcut by itself, without passing it on. A
    // container asks the screen it shows this way when that screen is not on the chain (the top
    // screen of a navigation controller). Escape closes the top screen or menu.
    virtual bool handleKey(Key) { return false; }
    virtual bool handleKeyCommand(const KeyCommand&) { return false; }

protected:
    // Asked by becomeFirstResponder and resignFirstResponder (never by the forced resign).
    virtual bool shouldBecomeFirstResponder() { return true; }
    virtual bool shouldResignFirstResponder() { return true; }
    // Called when focus arrives or leaves.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Held while the focus changes, so that a responder whose callbacks drop its last other owner
    // lives to the end of the change. A responder owned through shared pointers hands out a share.
    virtual std::shared_ptr<const void> keptAliveDuringFocusChange() { return {}; }
};

} // namespace ui
