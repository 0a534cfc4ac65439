#include "workbench/decorations/DecorationEditorViewController.h"

#include "workbench/decorations/DecorationInstance.h"

DecorationEditorViewController::DecorationEditorViewController(ui::TableViewStyle style)
    : ui::TableViewController(style)
{
}

DecorationEditorViewController::~DecorationEditorViewController() = default;
