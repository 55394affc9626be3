// The margin's visibility, expansion and width, the help card, the keyboard focus of
// its buttons and the round status icon of a question set.
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/CGContext.h"
#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSGraphicsContextWithCGContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <cmath>

namespace {

void drawCountBadge(const std::shared_ptr<CGContext>& context, int number, NSRect square, CGFloat ring)
{
  const auto window = NSApp->mainWindow();
  const CGFloat size = window && window->backingScaleFactor() == 2 ? 16 : 10;
  const NSAttributedString text(std::to_string(number),
                                {{NSAttributedString::Key::font, NSFont::systemFont(size)},
                                 {NSAttributedString::Key::foregroundColor, fromHex("#FFFFFF")}});
  context->saveGState();
  context->setFillColor(fromHex("#FFFFFF")->cgColor());
  context->fillEllipse(square);
  context->setFillColor(fromHex("#3C3C3C")->cgColor());
  context->fillEllipse(square.insetBy(ring, ring));
  const NSSize textSize = text.size();
  const auto previous = NSGraphicsContext::current();
  NSGraphicsContext::setCurrent(NSGraphicsContextWithCGContext(context, false));
  text.draw(NSRect{square.minX() + (square.width() - textSize.width) / 2,
                   square.minY() + (square.height() - textSize.height) / 2, textSize.width, textSize.height});
  NSGraphicsContext::setCurrent(previous);
  context->restoreGState();
}

std::string statusWord(std::int32_t status)
{
  switch (status) {
  case 0:
    return "incomplete";
  case 1:
    return "complete";
  case 2:
    return "incorrect";
  case 3:
    return "correct";
  default:
    return "";
  }
}

} // namespace

void GutterViewController::marginVisibilityChanged(bool visible)
{
  if (visible)
    return;
  cancelNoteEditing();
  if (scrollBarVisibile_)
    setScrollBarVisibile(false);
}

void GutterViewController::setExpanded(bool expanded, CGFloat width)
{
  if (expanded) {
    rightGutterExpanded_ = true;
    if (cardVC() && !temporarilyHideAskwyn_)
      cardView()->setHidden(false);
    cardButton()->setHidden(true);
    expanding_ = true;
    updateWidth(width);
    collapsing_ = false;
    if (!scrollBarVisibile_)
      setScrollBarVisibile(true);
    return;
  }
  collapsing_ = true;
  if (scrollBarVisibile_)
    setScrollBarVisibile(false);
  cancelNoteEditing();
}

void GutterViewController::updateWidth(CGFloat width)
{
  expandedGutterWidth_ = width;
  if (rightGutterExpanded_) {
    noteWidth_ = width - buttonSize - buttonLeading - noteLeading - noteTrailing;
    for (const auto& card : noteVCCache_)
      if (!card->inUse)
        card->updateHeight(false, false);
  }
  layoutPages(std::nullopt);
}

void GutterViewController::finishExpandCollapse(bool expanded)
{
  expanding_ = false;
  bool announcementDue = false;
  if (expanded) {
    announcementDue = !rightGutterExpanded_;
  } else {
    announcementDue = rightGutterExpanded_;
    rightGutterExpanded_ = false;
    collapsing_ = false;
  }
  if (cardVC() && expanded) {
    cardView()->setHidden(temporarilyHideAskwyn_);
    cardButton()->setHidden(true);
  } else {
    temporarilyHideAskwyn_ = false;
    cardView()->setHidden(true);
    cardButton()->setHidden(!cardVC());
  }
  updatedViews_.clear();
  refreshAllButtons();
  if (const auto window = view()->window())
    window->recalculateKeyViewLoop();
  if (rightGutterExpanded_ || announcementDue)
    announce(String::format(NSLocalizedString(rightGutterExpanded_ ? "%@ Expanded" : "%@ Collapsed"),
                            NSLocalizedString("Margin notes")));
}

void GutterViewController::moveKeyFocus(const std::shared_ptr<NSObject>& button)
{
  const auto window = view()->window();
  if (!window)
    return;
  if (!button || buttonMap_.empty()) {
    window->selectKeyViewPrecedingView(scrollView());
    return;
  }
  std::vector<std::shared_ptr<BasicButton>> ordered;
  ordered.reserve(buttonMap_.size());
  for (const auto& [itemKey, entry] : buttonMap_)
    ordered.push_back(entry.button);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a->frame().minY() < b->frame().minY(); });
  if (ordered.front() == button) {
    window->selectKeyViewPrecedingView(scrollView());
    return;
  }
  for (std::size_t index = 1; index < ordered.size(); ++index)
    if (ordered[index] == button) {
      window->selectKeyViewFollowingView(ordered[index - 1]);
      return;
    }
  window->selectKeyViewFollowingView(ordered.back());
}

void GutterViewController::showCard(const std::shared_ptr<NSViewController>& card)
{
  temporarilyHideAskwyn_ = false;
  cardHeldBackFor_.reset();
  if (const auto installed = cardVC()) {
    for (const auto& subview : std::vector(cardView()->subviews()))
      subview->removeFromSuperview();
    installed->removeFromParent();
    cardVC_.reset();
  }
  if (card) {
    if (const auto help = std::dynamic_pointer_cast<AskwynGutterCardViewController>(card))
      help->layout(cardView()->frame().width());
    card->loadViewIfNeeded();
    cardViewHeightConstraint()->setConstant(card->view()->frame().height() + 6);
    addChild(card);
    cardView()->addSubview(card->view());
    card->view()->setFrameSize(cardView()->frame().size);
    addFullViewConstraints(card->view(), cardView());
    cardView()->setHidden(!rightGutterExpanded_);
    cardButton()->setHidden(rightGutterExpanded_);
    cardVC_ = card;
    fakeButton2()->setAcceptsFirst(true);
  } else {
    cardButton()->setHidden(true);
    cardView()->setHidden(true);
    fakeButton2()->setAcceptsFirst(false);
  }
}

void GutterViewController::hideCurrentCard()
{
  if (!cardVC())
    return;
  temporarilyHideAskwyn_ = true;
  cardHeldBackFor_.reset();
  cardView()->setHidden(true);
}

void GutterViewController::restoreCurrentCard()
{
  if (!cardVC())
    return;
  cardView()->setHidden(!rightGutterExpanded_);
  temporarilyHideAskwyn_ = false;
  cardHeldBackFor_.reset();
}

// The help card floats over the top of the column: back over the note just written it
// would hide what the person has just saved.
void GutterViewController::restoreCurrentCardClearOf(const ButtonMapKey& note)
{
  if (!cardVC())
    return;
  const auto found = buttonMap_.find(note);
  if (rightGutterExpanded_ && temporarilyHideAskwyn_ && found != buttonMap_.end() && helpCardCovers(found->second)) {
    cardHeldBackFor_ = note;
    return;
  }
  restoreCurrentCard();
}

void GutterViewController::releaseHeldBackCard()
{
  if (!cardHeldBackFor_)
    return;
  if (!cardVC() || !temporarilyHideAskwyn_) {
    cardHeldBackFor_.reset();
    return;
  }
  if (!rightGutterExpanded_ || collapsing_)
    return;
  const auto found = buttonMap_.find(*cardHeldBackFor_);
  if (found == buttonMap_.end() || !helpCardCovers(found->second))
    restoreCurrentCard();
}

bool GutterViewController::helpCardCovers(const ButtonEntry& entry)
{
  view()->layoutSubtreeIfNeeded();
  const auto document = gutter();
  const auto scroll = scrollView();
  // Only what the column shows of the note can be covered.
  NSRect note = entry.button->frame();
  if (entry.cardVC->isViewLoaded() && !entry.cardVC->view()->isHidden())
    note = note.unionWith(entry.cardVC->view()->frame());
  const NSRect shown =
      document->convertTo(note, nullptr).intersection(scroll->convertTo(scroll->bounds(), nullptr));
  const auto area = cardView();
  return shown.intersects(area->convertTo(area->bounds(), nullptr));
}

void GutterViewController::focusNoteButton(const std::shared_ptr<HighlightItem>& item)
{
  if (!item)
    return;
  for (const auto& [itemKey, entry] : buttonMap_) {
    const auto shown = entry.cardVC->highlightItem();
    if (!shown || shown->id != item->id)
      continue;
    if (const auto window = view()->window())
      window->makeFirstResponder(entry.button);
    scrollCardIntoView(entry.cardVC, true);
    return;
  }
}

std::shared_ptr<NSImage> GutterViewController::studyQuestionIcon(const JQContentPoiAskwyn& poi)
{
  const int pixels = buttonPixelSize();
  const CGFloat scale = pixels / 36.0;
  const int disc = static_cast<int>(std::round(32 * scale));
  const int glyph = static_cast<int>(std::round(16 * scale));
  const auto context = CGContext::create(nullptr, pixels, pixels, 8, 4 * pixels, CGColorSpaceCreateDeviceRGB(),
                                         std::uint32_t(CGImageAlphaInfo::premultipliedFirst));
  if (!context)
    return nullptr;
  const int discOrigin = (pixels - disc) / 2;
  context->saveGState();
  context->setShadow({0, -scale}, 2 * scale, CGColor{0, 0, 0, 1});
  context->setFillColor(CGColor{1, 1, 1, 1});
  context->fillEllipse(NSRect(discOrigin, discOrigin, disc, disc));
  context->restoreGState();
  const std::string name =
      String::format("askwyn-%@-%@", poi.type() == 0 ? "summative" : "formative", statusWord(poi.status()));
  if (const auto image = NSImage::imageNamed(name))
    if (const auto bitmap = image->cgImage()) {
      const int glyphOrigin = (pixels - glyph) / 2;
      context->draw(*bitmap, NSRect(glyphOrigin, glyphOrigin, glyph, glyph));
    }
  if (poi.type() == 1 && poi.contentsCount() > 1) {
    const int badge = static_cast<int>(std::round(17 * scale));
    drawCountBadge(context, poi.contentsCount(), NSRect(pixels - badge, pixels - badge, badge, badge),
                   std::round(2 * scale));
  }
  const auto image = context->makeImage();
  return image ? NSImage::initWithCGImage(*image, {CGFloat(pixels), CGFloat(pixels)}) : nullptr;
}
