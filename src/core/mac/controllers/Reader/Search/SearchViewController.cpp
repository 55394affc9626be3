#include "core/mac/controllers/Reader/Search/SearchViewController.h"

#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

SearchViewController::SearchViewController() = default;
SearchViewController::~SearchViewController() = default;

void SearchViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 300, 480});
  root->setBackgroundColor(NSColor::colorNamed("PaletteDefaultBackground"));
  const auto& box = searchBoxViewController()->view();
  contentArea_ = make<BasicView>(NSRect{0, 0, 300, 436});
  progress_ = make<NSProgressIndicator>(NSRect{0, 0, 32, 32});
  progress_->setStyle(NSProgressIndicatorStyle::spinning);
  progress_->setDisplayedWhenStopped(false);
  for (const std::shared_ptr<NSView>& each : {box, std::static_pointer_cast<NSView>(contentArea_),
                                              std::static_pointer_cast<NSView>(progress_)}) {
    each->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(each);
  }
  NSLayoutConstraint::activate({
      box->topAnchor().constraintEqualTo(root->topAnchor()),
      box->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      box->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      box->heightAnchor().constraintEqualToConstant(44),
      contentArea_->topAnchor().constraintEqualTo(box->bottomAnchor()),
      contentArea_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      contentArea_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      contentArea_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      progress_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      progress_->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
  });
  addChild(searchBoxViewController());
  setView(root);
}

const std::shared_ptr<SearchBoxViewController>& SearchViewController::searchBoxViewController()
{
  if (!searchBoxViewController_) {
    searchBoxViewController_ = std::make_shared<SearchBoxViewController>();
    searchBoxViewController_->loadViewIfNeeded();
  }
  return searchBoxViewController_;
}

void SearchViewController::showContent(const std::shared_ptr<NSViewController>& viewController)
{
  loadViewIfNeeded();
  const auto self = std::static_pointer_cast<NSViewController>(shared_from_this());
  shownContent_ = embedChildViewController(viewController, self, contentArea_, shownContent_);
}

void SearchViewController::showProgress(bool show)
{
  loadViewIfNeeded();
  progressShown_ = show;
  if (show)
    progress_->startAnimation({});
  else
    progress_->stopAnimation({});
}
