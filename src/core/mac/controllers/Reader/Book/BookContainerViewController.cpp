#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/views/make.h"

BookContainerViewController::BookContainerViewController(const NSCoder& coder) : NSViewController(coder) {}

BookContainerViewController::~BookContainerViewController() = default;

void BookContainerViewController::loadView()
{
  const NSRect frame{0, 0, 800, 600};
  auto root = make<BasicView>(frame);
  contentsView_ = make<BasicView>(frame);
  root->addSubview(contentsView_);
  addFullViewConstraints(contentsView_, root);
  setView(root);
}

std::shared_ptr<PrintCoordinator> BookContainerViewController::startPrinting() { return nullptr; }

void BookContainerViewController::applyAppearance(JQBookContentModeEnum) {}

void BookContainerViewController::updateNavigationButtons(bool) {}
