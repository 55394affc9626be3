#include "core/mac/controllers/Reader/RemoveHighlighterViewController.h"

#include "core/mac/controllers/Reader/HighlighterSwatch.h"
#include "core/mac/controllers/Reader/ManageHighlighterItemViewController.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/JQHighlighter.h"

RemoveHighlighterViewController::RemoveHighlighterViewController(const NSCoder& coder) : NSViewController(coder) {}

void RemoveHighlighterViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 380, 170});
  theView_ = root;
  auto image = make<BasicImageView>(NSRect{20, 115, 35, 35});
  auto title = NSTextField::labelWithString("");
  title->setFrame({65, 122, 295, 20});
  auto question = NSTextField::wrappingLabelWithString("");
  question->setFrame({20, 58, 340, 48});
  auto cancel = make<BasicButton>(NSRect{170, 14, 90, 28});
  auto remove = make<BasicButton>(NSRect{270, 14, 90, 28});
  for (const auto& view : std::vector<std::shared_ptr<NSView>>{image, title, question, cancel, remove})
    root->addSubview(view);
  imageView_ = image;
  highlighterTitle_ = title;
  confirmationText_ = question;
  cancelButton_ = cancel;
  deleteButton_ = remove;
  setView(root);
}

void RemoveHighlighterViewController::viewDidLoad()
{
  assertMainThread("RemoveHighlighterViewController::viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteDefaultBackground());
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(paletteDropShadow());
  shadow->setShadowOffset({view()->frame().width(), -5});
  shadow->setShadowBlurRadius(5);
  view()->setShadow(shadow);
  deleteButton()->setupPlainTextButton(NSLocalizedString("Delete"), paletteAllOnes(), NSFont::systemFont(13),
                                       paletteBrandPrimary());
  cancelButton()->setTitle(NSLocalizedString("Cancel"));
  configure(nullptr);
  bindButtons();
}

void RemoveHighlighterViewController::populate(const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator)
{
  highlightersCoordinator_ = highlightersCoordinator;
}

void RemoveHighlighterViewController::bindButtons()
{
  subscriptions_.clear();
  const std::weak_ptr<RemoveHighlighterViewController> weakThis =
      std::static_pointer_cast<RemoveHighlighterViewController>(shared_from_this());
  cancelButton()->pressed().sink([weakThis] {
    const auto self = weakThis.lock();
    if (const auto coordinator = self ? self->highlightersCoordinator_.lock() : nullptr)
      coordinator->closeRemoveHighlighter();
  }).store(subscriptions_);
  deleteButton()->pressed().sink([weakThis] {
    const auto self = weakThis.lock();
    if (!self || !self->highlighter_)
      return;
    if (const auto coordinator = self->highlightersCoordinator_.lock())
      coordinator->deleteHighlighter(self->highlighter_, nullptr);
    self->highlighter_.reset();
  }).store(subscriptions_);
}

void RemoveHighlighterViewController::configure(const std::shared_ptr<JQHighlighter>& highlighter)
{
  assertMainThread("RemoveHighlighterViewController::configure");
  highlighter_ = highlighter;
  if (!highlighter) {
    imageView()->setImage(nullptr);
    confirmationText()->setStringValue("");
    imageView()->setToolTip(std::string());
    return;
  }
  imageView()->setImage(highlighterSwatchImage(*highlighter, paletteSharedHighlight(), 35, 35));
  const auto font = NSFont::systemFont(13);
  confirmationText()->setAttributedStringValue(
      styled(String::format(NSLocalizedString("Are you sure you want to delete \"%@\" and all of its highlights and "
                                              "notes?"),
                            highlighter->getLabel()),
             font, paletteBrightText()));
  highlighterTitle()->setAttributedStringValue(styled(highlighter->getLabel(), font, paletteBrightText()));
  imageView()->setToolTip(ManageHighlighterItemViewController::describe(*highlighter, "%@ %@ Highlighter %@"));
}
