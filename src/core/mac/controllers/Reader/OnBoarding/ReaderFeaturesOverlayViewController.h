#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class ReaderCoordinator;

// The reader overview: coach marks over the reader's controls. An early form: it keeps
// what it is populated with and shows no marks until the coach marks are built.
// Scene "ReaderFeaturesOverlayViewController" of the "OnBoarding" storyboard.
class ReaderFeaturesOverlayViewController : public NSViewController {
public:
  explicit ReaderFeaturesOverlayViewController(const NSCoder& coder);

  void loadView() override;
  virtual void populate(const std::shared_ptr<ReaderCoordinator>& readerCoordinator, bool hasStudyQuestions);

  bool hasStudyQuestions() const { return hasStudyQuestions_; }

private:
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  bool hasStudyQuestions_ = false;
};
