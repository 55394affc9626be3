#include "core/mac/controllers/Reader/Book/GutterViewController.h"

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

namespace {
std::string flag(bool value) { return value ? "true" : "false"; }
std::string number(double value) { return std::to_string(static_cast<long>(value)); }
} // namespace

GutterViewController::GutterViewController(const NSCoder& coder) : NSViewController(coder) {}

GutterViewController::~GutterViewController() = default;

void GutterViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 434, 600});
  setView(root);
  disclosureButton_ = make<DisclosureButton>(NSRect{0, 0, 40, 40});
  disclosureButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
  NSLayoutConstraint::activate({disclosureButton_->widthAnchor().constraintEqualToConstant(40),
                                disclosureButton_->heightAnchor().constraintEqualToConstant(40)});
}

void GutterViewController::populate(const std::shared_ptr<ViewerBookViewController>&,
                                    const std::shared_ptr<BookViewModel>&,
                                    const std::shared_ptr<BookPanelsCoordinator>&,
                                    const std::shared_ptr<HighlightersCoordinator>&)
{
  calls.push_back("populate");
}

void GutterViewController::attachToSplitView(const std::shared_ptr<SplitviewViewController>& host)
{
  calls.push_back("attachToSplitView");
  loadViewIfNeeded();
  auto splitView = host ? host->splitView() : nullptr;
  if (!splitView)
    return;
  splitView->updateGutterDisclosureButton(std::static_pointer_cast<GutterViewController>(shared_from_this()),
                                          disclosureButton_, disclosureTrailingConstraint_);
  disclosureTrailingConstraint_ = splitView->gutterDisclosureTrailingConstraint();
}

void GutterViewController::setExpanded(bool expanded, double width)
{
  calls.push_back("setExpanded " + flag(expanded) + " " + number(width));
}

void GutterViewController::finishExpandCollapse(bool expanded) { calls.push_back("finishExpandCollapse " + flag(expanded)); }

void GutterViewController::marginVisibilityChanged(bool visible)
{
  calls.push_back("marginVisibilityChanged " + flag(visible));
}

void GutterViewController::moveKeyFocus(const std::shared_ptr<NSObject>&) { calls.push_back("moveKeyFocus"); }

void GutterViewController::updateWidth(double width) { calls.push_back("updateWidth " + number(width)); }

void GutterViewController::setShowsStudyQuestions(bool shows)
{
  calls.push_back("setShowsStudyQuestions " + flag(shows));
}

void GutterViewController::showCard(const std::shared_ptr<NSViewController>& card)
{
  calls.push_back(card ? "showCard" : "showCard none");
}

void GutterViewController::editHighlightNote(const std::shared_ptr<HighlightItem>& item, bool deleteIfNoNote,
                                             double yPosition)
{
  calls.push_back("editHighlightNote " + std::to_string(item->id) + " " + flag(deleteIfNoNote) + " " +
                  number(yPosition));
}

void GutterViewController::focusNoteButton(const std::shared_ptr<HighlightItem>& item)
{
  calls.push_back("focusNoteButton " + std::to_string(item->id));
}

void GutterViewController::observePointsOfInterest(const std::shared_ptr<JQContentPointOfInterestSet>&)
{
  calls.push_back("observePointsOfInterest");
}

void GutterViewController::setStudyQuestionCoordinator(const std::shared_ptr<AskwynCoordinator>& coordinator)
{
  calls.push_back(coordinator ? "setStudyQuestionCoordinator" : "setStudyQuestionCoordinator none");
}

void GutterViewController::hideCurrentCard() { calls.push_back("hideCurrentCard"); }
