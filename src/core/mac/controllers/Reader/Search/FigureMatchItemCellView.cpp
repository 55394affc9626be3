#include "core/mac/controllers/Reader/Search/FigureMatchItemCellView.h"

#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/mac/controllers/Reader/Search/SearchTermText.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/base/JQImage.h"

#include <algorithm>

namespace {

// The width of the text beside the thumbnail in a figure button of the given width.
CGFloat textWidth(CGFloat buttonWidth)
{
  return buttonWidth - SearchResultsFigureButton::titleLeadingOffset - SearchResultsFigureButton::imageFrame.maxX();
}

} // namespace

FigureMatchItemCellView::FigureMatchItemCellView(NSRect frame) : ResultItemCellView(frame) {}

FigureMatchItemCellView::FigureMatchItemCellView(const NSCoder& coder) : ResultItemCellView(coder) {}

FigureMatchItemCellView::~FigureMatchItemCellView()
{
  if (thumbnailTask_)
    thumbnailTask_->cancel();
}

std::shared_ptr<FigureMatchItemCellView> FigureMatchItemCellView::makeWithViews()
{
  auto cell = make<FigureMatchItemCellView>(NSRect{0, 0, 340, 104});
  auto root = placeRoot(*cell);
  auto button = make<SearchResultsFigureButton>(NSRect{leadingRoom, 0, 340 - horizontalRoom, 104});
  button->setBordered(false);
  // The row's frame follows the button and 12 points under it.
  auto buttonHeight = placeWideButton(root, button, 80, 12);
  placeLines(*cell, root);
  cell->figureButton_ = button;
  cell->figureButtonHeightConstraint_ = buttonHeight;
  cell->handler_ = make<JQImageHandler>();
  return cell;
}

bool FigureMatchItemCellView::showsAltText(const FigureViewModel& figure, const std::string& searchTerm)
{
  const std::string term = String::asciiLowercased(searchTerm);
  const bool body = String::asciiLowercased(figure.captionBody).find(term) != std::string::npos;
  const bool alt = String::asciiLowercased(figure.altText).find(term) != std::string::npos;
  return alt && !body;
}

void FigureMatchItemCellView::configure(const std::shared_ptr<FigureViewModel>& figure, const std::string& pageLabel,
                                        bool isCurrentPage, const std::string& searchTerm, CGFloat buttonHeight,
                                        Callback actionMethod, Callback tabMethod, Callback backtabMethod,
                                        Callback resizedMethod)
{
  assertMainThread("FigureMatchItemCellView.configure");
  figureViewModel_ = figure;
  setCallbacks(std::move(actionMethod), std::move(tabMethod), std::move(backtabMethod), std::move(resizedMethod));
  figureButtonHeightConstraint()->setConstant(buttonHeight);
  showMarks(figure ? figure->captionTitle : "", isCurrentPage);

  useAltText_ = figure && showsAltText(*figure, searchTerm);
  searchTerm_ = searchTerm;
  const auto title = searchTermText(searchTerm, labelText(), systemFont13(), paletteBrightText(), boldSystemFont13(),
                                    paletteBrandPrimary());
  captionText_ = !figure    ? ""
                 : useAltText_ ? String::format(NSLocalizedString("Alt Text: [%@]"), figure->altText)
                               : figure->captionBody;
  normalFont_ = systemFont13();
  termFont_ = boldSystemFont13();
  if (useAltText_) {
    if (auto italic = helveticaItalic13())
      normalFont_ = italic;
    if (auto boldItalic = helveticaBoldItalic13())
      termFont_ = boldItalic;
  }
  lastCaptionTitle_ = makeCaption();
  auto button = figureButton();
  captionWidth_ = textWidth(button ? button->frame().width() : 0);
  button->setResult(nullptr, title, lastCaptionTitle_, styled(pageLabel, systemFont13(), paletteBrightText()),
                    useAltText_ ? 0 : maxLinesForCaption);
  button->setToolTip(String::format(NSLocalizedString("Go to Page %@, %@"), pageLabel, labelText()));
  button->setupMouseOverBackground(paletteAllOnes(), paletteHoverBackgroundColor());
  showBottomLine(true);
  bindActionAndKeys(*button);
  setItemResponders(std::vector<std::shared_ptr<NSView>>{button});
  layoutCaption();
  loadThumbnail(figure);
}

NSAttributedString FigureMatchItemCellView::makeCaption() const
{
  if (useAltText_)
    return searchTermText(searchTerm_, captionText_, normalFont_, paletteBrightText(), termFont_,
                          paletteBrandPrimary());
  auto button = figureButton();
  return searchTermExcerpt(searchTerm_, captionText_, maxLinesForCaption, normalFont_,
                           textWidth(button ? button->frame().width() : 0), paletteBrightText(), termFont_,
                           paletteBrandPrimary());
}

void FigureMatchItemCellView::loadThumbnail(const std::shared_ptr<FigureViewModel>& figure)
{
  if (thumbnailTask_)
    thumbnailTask_->cancel();
  thumbnailTask_.reset();
  const std::uint64_t configuration = ++configuration_;
  if (!figure)
    return;
  std::weak_ptr<FigureMatchItemCellView> weakRow = std::static_pointer_cast<FigureMatchItemCellView>(shared_from_this());
  thumbnailTask_ = spawn(
      [](std::weak_ptr<FigureMatchItemCellView> weakRow, std::shared_ptr<FigureViewModel> figure,
         std::shared_ptr<JQImageHandler> handler, std::uint64_t configuration) -> Task<> {
        auto loading = figure->loadImage();
        auto record = co_await std::move(loading);
        const auto current = [&] {
          auto row = weakRow.lock();
          return row && row->configuration_ == configuration ? row : nullptr;
        };
        if (!record || !current())
          co_return;
        auto making = handler->makeImage(record);
        auto image = co_await std::move(making);
        // A late image of a figure the row no longer shows is dropped.
        if (auto row = current())
          if (auto button = row->figureButton())
            button->setFigureImage(image);
      },
      weakRow, figure, handler_, configuration);
}

void FigureMatchItemCellView::layoutCaption()
{
  auto button = figureButton();
  auto constraint = figureButtonHeightConstraint();
  if (!button || !constraint)
    return;
  // The caption is only made again for a new width, and only written, and the row
  // told, when the width changes it.
  bool changed = false;
  if (const CGFloat width = textWidth(button->frame().width()); captionWidth_ != width || !button->caption()) {
    auto caption = makeCaption();
    captionWidth_ = width;
    changed = !button->caption() || !sameStyledText(*button->caption(), caption);
    if (changed)
      button->setResult(button->figureImage(), button->figureTitle(), std::move(caption), button->pageLabel(),
                        button->maxLinesForCaption());
  }
  const CGFloat needed = button->layoutText().first;
  if (needed != constraint->constant()) {
    constraint->setConstant(needed);
    tellResized();
  } else if (changed) {
    tellResized();
  }
}

void FigureMatchItemCellView::widthChanged()
{
  if (auto button = figureButton())
    button->setFrameSize({frame().width() - horizontalRoom, button->frame().height()});
  layoutCaption();
}
