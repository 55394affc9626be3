#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/make.h"

ReaderFeaturesOverlayViewController::ReaderFeaturesOverlayViewController(const NSCoder& coder) : NSViewController(coder)
{
}

void ReaderFeaturesOverlayViewController::loadView() { setView(make<BasicView>(NSRect{0, 0, 800, 600})); }

void ReaderFeaturesOverlayViewController::populate(const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                                   bool hasStudyQuestions)
{
  readerCoordinator_ = readerCoordinator;
  hasStudyQuestions_ = hasStudyQuestions;
}
