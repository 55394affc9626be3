#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <vector>

class AskwynNudgeViewController;
class AskwynViewModel;
class JQAskwynEnrichmentStatusCollection;
class NSStoryboard;
class BookPanelsCoordinator;
class BookReaderDelegate;
class BookViewModel;
class GutterViewController;
class JQContentPoiAskwyn;
class NSView;
class NSViewController;
class ReaderCoordinator;
class ReaderViewModel;
class UserViewModel;

// The study questions of one reader. An early form: the book has none (both flags stay
// false), its controllers are empty shells and its commands do nothing until the
// feature is built.
class AskwynCoordinator : public Coordinator {
public:
  AskwynCoordinator(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                    const std::shared_ptr<BookViewModel>& bookViewModel,
                    const std::shared_ptr<UserViewModel>& userViewModel,
                    const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                    const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                    const std::shared_ptr<GutterViewController>& gutter,
                    const std::shared_ptr<BookReaderDelegate>& readerDelegate, std::optional<URL> learnMoreUrl);
  ~AskwynCoordinator() override;

  // Made on first use.
  const std::shared_ptr<NSViewController>& askwynPanelVC();
  const std::shared_ptr<AskwynNudgeViewController>& askwynNudgeVC();
  const std::shared_ptr<NSViewController>& preferencesViewController();
  // The margin's help card while it has not been seen.
  virtual std::shared_ptr<NSViewController> gutterCardIfNeeded();

  virtual void closePanel();
  virtual void dismissNudge();
  virtual void markGutterCardSeen();
  virtual void markPreferencesSeen();
  // Opens the study-question panel on the set, or without one.
  virtual void openPanel(std::optional<JQAskwynEnrichmentToken> token);

  // What the margin asks of the feature.
  // The book has study questions and their margin nudges are switched on.
  virtual bool isNudgeForEachQuestionOn();
  // The sets the margin was given; stored when their ids differ from the last ones.
  virtual void updateGutterTokens(const std::vector<JQAskwynEnrichmentToken>& tokens);
  // The study-question points now visible in the margin.
  virtual void handleVisiblePOIs(const std::vector<JQContentPoiAskwyn>& pointsOfInterest);
  // The storyboard "Askwyn", made on first use.
  const std::shared_ptr<NSStoryboard>& askwynStoryboard();
  virtual const std::shared_ptr<AskwynViewModel>& askwynViewModel();
  // None until loaded.
  virtual std::shared_ptr<JQAskwynEnrichmentStatusCollection> statusCollection();
  const std::vector<JQAskwynEnrichmentToken>& gutterTokens() const { return gutterTokens_; }
  virtual void reloadPanel();
  virtual void showAAPopoverIfNeeded(const std::shared_ptr<NSView>& view);

  Published<bool> hasAskwyn{false};
  Published<bool> disabledByPublisher{false};

  const std::optional<URL>& learnMoreUrl() const { return learnMoreUrl_; }

private:
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<UserViewModel> userViewModel_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<GutterViewController> gutter_;
  std::weak_ptr<BookReaderDelegate> readerDelegate_;
  std::optional<URL> learnMoreUrl_;
  std::shared_ptr<NSViewController> askwynPanelVC_;
  std::shared_ptr<AskwynNudgeViewController> askwynNudgeVC_;
  std::shared_ptr<NSViewController> preferencesViewController_;
  std::shared_ptr<NSStoryboard> askwynStoryboard_;
  std::shared_ptr<AskwynViewModel> askwynViewModel_;
  std::vector<JQAskwynEnrichmentToken> gutterTokens_;
};
