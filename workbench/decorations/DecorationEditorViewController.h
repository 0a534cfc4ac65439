#pragma once

#include "platform/ui/controllers/TableViewController.h"
#include "platform/ui/controls/TextViewDelegate.h"

#include <memory>
#include <utility>

class DecorationEditorViewControllerDelegate;
class DecorationInstance;

// The small form that changes a placed note's text, colour and size, in place on the instance.
class DecorationEditorViewController : public ui::TableViewController, public ui::TextViewDelegate {
public:
    explicit DecorationEditorViewController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
    ~DecorationEditorViewController() override;

    const std::shared_ptr<DecorationInstance>& instance() const { return instance_; }
    void setInstance(std::shared_ptr<DecorationInstance> instance) { instance_ = std::move(instance); }
    DecorationEditorViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(DecorationEditorViewControllerDelegate* delegate) { delegate_ = delegate; }

private:
    std::shared_ptr<DecorationInstance> instance_;
    DecorationEditorViewControllerDelegate* delegate_ = nullptr;
};
