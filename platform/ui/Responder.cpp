/*
 * Passes touches, text and keys along the next-responder chain and keeps the one pointer that says
 * who has keyboard focus. The default handlers forward input unchanged and drop it where the chain
 * ends; keys and shortcuts stop at the first responder that handles them. A focus change asks the
 * new responder, then the old one, and moves the pointer before telling either.
 */
#include "platform/ui/Responder.h"

namespace ui {

namespace {
Responder* focused = nullptr;
} // namespace

Responder::~Responder()
{
    // Keeps the pointer from dangling; didResignFirstResponder does not run here.
    if (focused == this)
        focused = nullptr;
}

void Responder::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (auto next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (auto next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (auto next = nextResponder())
        next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (auto next = nextResponder())
        next->touchesCancelled(touches, event);
}

Responder* Responder::firstResponder()
{
    return focused;
}

bool Responder::becomeFirstResponder()
{
    if (focused == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto keepAlive = keptAliveDuringFocusChange();
    if (!shouldBecomeFirstResponder())
        return false;
    // shouldBecomeFirstResponder may already have brought the focus here, and then it must not be
    // resigned.
    if (focused && focused != this && !focused->resignFirstResponder())
        return false;
    // The answers and the old responder's farewell may have handed the focus on already, or
    // taken away what this responder needs to take it.
    if (focused)
        return focused == this;
    if (!canBecomeFirstResponder())
        return false;
    focused = this;
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder()
{
    if (focused != this)
        return true;
    auto keepAlive = keptAliveDuringFocusChange();
    if (!shouldResignFirstResponder())
        return false;
    forceResignFirstResponder();
    return true;
}

void Responder::forceResignFirstResponder()
{
    // Prevents a second didResignFirstResponder when shouldResignFirstResponder has itself given
    // the focus up.
    if (focused != this)
        return;
    // Cleared first, so the callback finds no focus and can pass it to another responder.
    focused = nullptr;
    didResignFirstResponder();
}

void Responder::insertText(const std::string& text)
{
    if (auto next = nextResponder())
        next->insertText(text);
}

void Responder::deleteBackward()
{
    if (auto next = nextResponder())
        next->deleteBackward();
}

bool Responder::keyPressed(Key key)
{
    if (handleKey(key))
        return true;
    if (auto next = nextResponder())
        return next->keyPressed(key);
    return false;
}

// Not virtual, unlike keyPressed: subclasses take part through handleKeyCommand and nextResponder.
bool Responder::performKeyCommand(const KeyCommand& command)
{
    if (handleKeyCommand(command))
        return true;
    if (auto next = nextResponder())
        return next->performKeyCommand(command);
    return false;
}

} // namespace ui
