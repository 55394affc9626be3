#include "core/mac/coordinators/Reader/AskwynCoordinator.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/viewer/JQContentPoiAskwyn.h"

#include <algorithm>

AskwynCoordinator::AskwynCoordinator(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                     const std::shared_ptr<BookViewModel>& bookViewModel,
                                     const std::shared_ptr<UserViewModel>& userViewModel,
                                     const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                     const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                     const std::shared_ptr<GutterViewController>& gutter,
                                     const std::shared_ptr<BookReaderDelegate>& readerDelegate,
                                     std::optional<URL> learnMoreUrl)
    : readerViewModel_(readerViewModel), bookViewModel_(bookViewModel), userViewModel_(userViewModel),
      readerCoordinator_(readerCoordinator), bookPanelsCoordinator_(bookPanelsCoordinator), gutter_(gutter),
      readerDelegate_(readerDelegate), learnMoreUrl_(std::move(learnMoreUrl))
{
}

AskwynCoordinator::~AskwynCoordinator() = default;

const std::shared_ptr<NSViewController>& AskwynCoordinator::askwynPanelVC()
{
  if (!askwynPanelVC_)
    askwynPanelVC_ = std::make_shared<NSViewController>();
  return askwynPanelVC_;
}

const std::shared_ptr<AskwynNudgeViewController>& AskwynCoordinator::askwynNudgeVC()
{
  if (!askwynNudgeVC_)
    askwynNudgeVC_ = std::make_shared<AskwynNudgeViewController>();
  return askwynNudgeVC_;
}

const std::shared_ptr<NSViewController>& AskwynCoordinator::preferencesViewController()
{
  if (!preferencesViewController_)
    preferencesViewController_ = std::make_shared<NSViewController>();
  return preferencesViewController_;
}

std::shared_ptr<NSViewController> AskwynCoordinator::gutterCardIfNeeded() { return nullptr; }
void AskwynCoordinator::closePanel() {}
void AskwynCoordinator::dismissNudge() {}
void AskwynCoordinator::markGutterCardSeen() {}
void AskwynCoordinator::markPreferencesSeen() {}
void AskwynCoordinator::openPanel(std::optional<JQAskwynEnrichmentToken>) {}

bool AskwynCoordinator::isNudgeForEachQuestionOn() { return false; }

void AskwynCoordinator::updateGutterTokens(const std::vector<JQAskwynEnrichmentToken>& tokens)
{
  const bool same = std::equal(tokens.begin(), tokens.end(), gutterTokens_.begin(), gutterTokens_.end(),
                               [](const auto& a, const auto& b) { return a.id == b.id; });
  if (!same)
    gutterTokens_ = tokens;
}

void AskwynCoordinator::handleVisiblePOIs(const std::vector<JQContentPoiAskwyn>&) {}

const std::shared_ptr<NSStoryboard>& AskwynCoordinator::askwynStoryboard()
{
  if (!askwynStoryboard_)
    askwynStoryboard_ = make<NSStoryboard>("Askwyn");
  return askwynStoryboard_;
}

const std::shared_ptr<AskwynViewModel>& AskwynCoordinator::askwynViewModel()
{
  if (!askwynViewModel_)
    askwynViewModel_ = std::make_shared<AskwynViewModel>();
  return askwynViewModel_;
}

std::shared_ptr<JQAskwynEnrichmentStatusCollection> AskwynCoordinator::statusCollection() { return nullptr; }
void AskwynCoordinator::reloadPanel() {}
void AskwynCoordinator::showAAPopoverIfNeeded(const std::shared_ptr<NSView>&) {}
