#include "core/mac/coordinators/Reader/AskwynCoordinator.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "platform/appkit/views/NSViewController.h"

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
void AskwynCoordinator::openPanel(const std::shared_ptr<JQContentPoiAskwyn>&) {}
void AskwynCoordinator::reloadPanel() {}
void AskwynCoordinator::showAAPopoverIfNeeded(const std::shared_ptr<NSView>&) {}
