#include "core/mac/controllers/Reader/Search/TypeAheadResultViewController.h"

#include "core/mac/controllers/Reader/Search/TypeAheadResults.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

TypeAheadResultViewController::TypeAheadResultViewController() = default;
TypeAheadResultViewController::TypeAheadResultViewController(const NSCoder& coder) : NSViewController(coder) {}

void TypeAheadResultViewController::attach(const std::shared_ptr<BasicView>&, const std::shared_ptr<NSLayoutConstraint>&)
{
}

void TypeAheadResultViewController::setResult(const TypeAheadResults&) {}

CGFloat TypeAheadResultViewController::fitHeight() { return 0; }
