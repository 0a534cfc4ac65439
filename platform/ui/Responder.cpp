#include "platform/ui/Responder.h"

namespace ui {

namespace {
Responder* focused = nullptr;
} // namespace

Responder::~Responder()
{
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
    if (focused && !focused->resignFirstResponder())
        return false;
    focused = this;
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder()
{
    if (focused != this)
        return true;
    focused = nullptr;
    didResignFirstResponder();
    return true;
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
    if (auto next = nextResponder())
        return next->keyPressed(key);
    return false;
}

} // namespace ui
