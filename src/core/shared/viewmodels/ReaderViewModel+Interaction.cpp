#include "core/shared/viewmodels/ReaderViewModel.h"

#include "core/shared/viewmodels/BackToPageViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel2.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "platform/appkit/views/make.h"
#include "core/shared/viewmodels/WorkbookViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/study/JQAskwynManifest.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Take.h"

namespace {

std::shared_ptr<const JQAskwynEnrichmentCollection> enrichmentsOf(const std::shared_ptr<JQAskwynManifest>& manifest)
{
  return manifest ? manifest->getEnrichments() : nullptr;
}

} // namespace

std::shared_ptr<JQContentPointOfInterestSet> ReaderViewModel::contentPointsOfInterest()
{
  assertMainThread("ReaderViewModel.contentPointsOfInterest");
  auto set = navigationProtocol->contentPointOfInterestSet();
  if (set)
    set->setAskwynEnrichmentCollection(enrichmentsOf(askwynManifest));
  return set;
}

void ReaderViewModel::applyManifestEnrichments()
{
  assertMainThread("ReaderViewModel.applyManifestEnrichments");
  if (const auto set = navigationProtocol->contentPointOfInterestSet())
    set->setAskwynEnrichmentCollection(enrichmentsOf(askwynManifest));
}

void ReaderViewModel::stopReadAloud()
{
  assertMainThread("ReaderViewModel.stopReadAloud");
  _ttsIsOn.accept(false);
  if (_readAloudViewModel)
    _readAloudViewModel->stopReadAloud();
  _readAloudViewModel.reset();
  _readAloudSubscriptions.clear();
}

const std::shared_ptr<ReadAloudViewModel>& ReaderViewModel::readAloudViewModel()
{
  assertMainThread("ReaderViewModel.readAloudViewModel");
  if (_readAloudViewModel)
    return _readAloudViewModel;
  // Without a speech controller (no voice) the model still exists and does nothing.
  _readAloudViewModel =
      ReadAloudViewModel::make(bookViewModel, navigationProtocol->createSpeechController());
  _readAloudSubscriptions.clear();
  _readAloudSubscriptions.push_back(_readAloudViewModel->requestingTurnOffReadAloud().first().sink(
      weakSelf(), [](ReaderViewModel& model) { model.stopReadAloud(); }));
  return _readAloudViewModel;
}

const std::shared_ptr<WorkbookAnnotationsViewModel_V2>& ReaderViewModel::annotationsViewModel()
{
  if (!annotationsViewModel_)
    annotationsViewModel_ = ::make<WorkbookAnnotationsViewModel_V2>(
        bookViewModel->book(), bookViewModel->tableOfContentsViewModel2(), navigationProtocol,
        highlighterListViewModel);
  return annotationsViewModel_;
}

const std::shared_ptr<WorkbookViewModel>& ReaderViewModel::workbookViewModel()
{
  if (!workbookViewModel_) {
    auto labels = currentPageLabelString().map([](const PageLabelString& label) { return label.first; });
    workbookViewModel_ = WorkbookViewModel::make(bookViewModel->book(), annotationsViewModel(),
                                                             requestCloseFeatureRelay, navigationProtocol,
                                                             labels.asObservable());
  }
  return workbookViewModel_;
}

const Driver<ReaderViewModel::PageLabelString>& ReaderViewModel::currentPageLabelString()
{
  if (!currentPageLabelString_)
    currentPageLabelString_ = _currentPageLabelString.asDriver();
  return *currentPageLabelString_;
}

const std::shared_ptr<BackToPageViewModel>& ReaderViewModel::backToPageViewModel()
{
  if (!backToPageViewModel_)
    backToPageViewModel_ = std::make_shared<BackToPageViewModel>(navigationProtocol);
  return backToPageViewModel_;
}

void ReaderViewModel::hideMenuForInteraction() { _hideHighlightMenuForInteraction.accept(); }

void ReaderViewModel::showMenuWithUpdatedTargetRect(NSRect rect) { _showMenuUpdatedTargetRect.accept(rect); }

void ReaderViewModel::dismissMenu()
{
  _dismissHighlightMenu.accept();
  _dismissNotecard.accept();
}
