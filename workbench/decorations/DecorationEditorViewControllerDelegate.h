#pragma once

#include <memory>

class DecorationInstance;

// Told when the note editor saves: the note is to be laid out again.
class DecorationEditorViewControllerDelegate {
public:
    virtual ~DecorationEditorViewControllerDelegate() = default;
    virtual void didSaveDecoration(const std::shared_ptr<DecorationInstance>& instance) = 0;
};
