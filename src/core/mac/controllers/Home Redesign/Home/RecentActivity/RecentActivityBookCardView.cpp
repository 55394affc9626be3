#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardView.h"

#include "core/mac/controllers/Home Redesign/Home/HomeStacks.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCoverView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

RecentActivityBookCardView::RecentActivityBookCardView(std::shared_ptr<BookViewModel> viewModel,
                                                       std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                                                       std::shared_ptr<LibraryCoordinator> libraryCoordinator)
    : viewModel(std::move(viewModel)), libraryViewModel(std::move(libraryViewModel)),
      libraryCoordinator(std::move(libraryCoordinator))
{
}

std::shared_ptr<NSView> RecentActivityBookCardView::makeView(HostingContext& context)
{
  using namespace HomeStacks;
  context.observe(*viewModel);
  BookCoverView cover(viewModel, 110, 146, 18);
  auto menu = make<BookMenuButton>(viewModel, libraryViewModel, false, libraryCoordinator);
  std::vector<std::shared_ptr<NSView>> lines{row({flexibleSpace(), sized(menu)}),
                                             row({text(viewModel->titleNoEdition(), NSFont::systemFont(16), 260),
                                                  flexibleSpace()})};
  if (const auto edition = viewModel->editionText())
    lines.push_back(row({text(NSLocalizedString(*edition), NSFont::systemFont(14), 260), flexibleSpace()}));
  lines.push_back(flexibleSpace());
  const std::weak_ptr<BookViewModel> book = viewModel;
  auto action = make<BorderedButton>(
      RecentActivityBookCardViewController::actionTitle(viewModel->downloadState().value()), 181, 40,
      paletteThemeColor6A(), paletteAllOnes(), [book] {
        if (const auto model = book.lock())
          model->openOrDownload();
      });
  lines.push_back(row({sized(action), flexibleSpace()}));
  auto card = padded(row({cover.makeView(context), column(lines, true)}), inset, paletteAllOnes());
  // Held unless its host says otherwise, as a frame modifier gives way to the window's size.
  const auto fixed = card->heightAnchor().constraintEqualToConstant(height);
  fixed->setPriority(NSLayoutPriorityDefaultHigh);
  fixed->setActive(true);
  return card;
}
