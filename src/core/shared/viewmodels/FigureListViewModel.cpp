#include "core/shared/viewmodels/FigureListViewModel.h"

#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQCollectionUtil.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/ReceiveOnMain.h"

#include <tuple>

FigureListViewModel::FigureListViewModel(std::shared_ptr<Book> book) : book(std::move(book))
{
  assertMainThread("FigureListViewModel.init");
  std::weak_ptr<int> alive = lifetime_;
  didBecomeActive()
      .subscribe([this, alive] {
        if (alive.expired())
          return;
        loadTOC();
        loadFigures();
      })
      .disposed(disposeBag());
  subscriptions.push_back(combineLatest(isLoadingFigures.publisher(), isLoadingTOC.publisher())
                              .sink([this, alive](const std::tuple<bool, bool>& loading) {
                                if (!alive.expired())
                                  isLoading = std::get<0>(loading) || std::get<1>(loading);
                              }));
  // Delivered on a later turn: never inside the publication of either member.
  subscriptions.push_back(combineLatest(tocItems.publisher(), figureCollection.publisher())
                              .receiveOnMain()
                              .sink([this, alive](const auto& latest) {
                                if (alive.expired())
                                  return;
                                const auto& [toc, figures] = latest;
                                if (toc && figures)
                                  groupFiguresByTOC(toc, figures);
                              }));
}

void FigureListViewModel::loadTOC()
{
  isLoadingTOC = true;
  spawn(
      [](std::shared_ptr<FigureListViewModel> self) -> Task<> {
        std::shared_ptr<JQTableOfContentsCollection> toc;
        bool failed = false;
        try {
          auto loading = self->book->loadTableOfContents({});
          toc = co_await std::move(loading);
        } catch (...) {
          failed = true;
        }
        if (failed)
          os_log(OSLogType::error, Log::error(), "Load book table of contents failed");
        else if (toc)
          self->tocItems = toc;
        self->isLoadingTOC = false;
      },
      std::static_pointer_cast<FigureListViewModel>(shared_from_this()));
}

void FigureListViewModel::loadFigures()
{
  isLoadingFigures = true;
  spawn(
      [](std::shared_ptr<FigureListViewModel> self) -> Task<> {
        std::shared_ptr<FigureCollection> collection;
        bool failed = false;
        try {
          auto loading = self->book->getFigures({});
          collection = co_await std::move(loading);
        } catch (...) {
          failed = true;
        }
        if (failed) {
          os_log(OSLogType::error, Log::error(), "Load book figures failed");
        } else if (collection) {
          Figures figures;
          for (const auto& token : collection->tokens())
            figures.push_back(std::make_shared<FigureViewModel>(collection, token));
          self->figureCollection = collection;
          self->items = figures;
        } else {
          self->figureCollection = nullptr;
          self->items = Figures();
        }
        self->isLoadingFigures = false;
      },
      std::static_pointer_cast<FigureListViewModel>(shared_from_this()));
}

void FigureListViewModel::groupFiguresByTOC(const std::shared_ptr<JQTableOfContentsCollection>& toc,
                                            const std::shared_ptr<FigureCollection>& figures)
{
  const auto tocTokens = toc->tokens(1);
  const auto figureTokens = figures->tokens();
  std::vector<FiguresInTOCItem> chapters;
  for (const auto& group : JQCollectionUtil::groupFigures(toc, tocTokens, figures, figureTokens)) {
    if (group.figureTokens.empty())
      continue;
    FiguresInTOCItem chapter{std::make_shared<TableOfContentsItemViewModel>(toc, group.tocToken), {}};
    chapter.figures.reserve(group.figureTokens.size());
    for (const auto& token : group.figureTokens)
      chapter.figures.push_back(std::make_shared<FigureViewModel>(figures, token));
    chapters.push_back(std::move(chapter));
  }
  figuresByChapter = chapters;
}
