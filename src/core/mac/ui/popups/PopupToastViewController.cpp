#include "core/mac/ui/popups/PopupToastViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/PopupLook.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TaskHandle.h"

#include <algorithm>

namespace {

constexpr CGFloat toastHeight = 110;
constexpr CGFloat buttonHeight = 32;
constexpr CGFloat leastButtonWidth = 120;

std::shared_ptr<NSBox> makeRule()
{
  auto rule = make<NSBox>(NSRect{});
  rule->setBoxType(NSBoxType::separator);
  return rule;
}

// The cover once fetched, or "default-cover" when the book has none; applied on the
// main queue while the notice is still there.
Task<> fetchCover(std::shared_ptr<BookViewModel> book, std::weak_ptr<PopupToastViewController> toast)
{
  const auto cover = co_await book->loadCoverItem();
  DispatchQueue::main().async([toast, cover] {
    auto self = toast.lock();
    if (!self)
      return;
    self->image()->setImage(cover ? NSImage::initWithData(cover->pngData) : NSImage::imageNamed("default-cover"));
  });
}

} // namespace

PopupToastViewController::PopupToastViewController(const NSCoder& coder) : NSViewController(coder)
{
  // A control can send it as its action.
  addAction("closePopup", [this](const std::any&) { closePopup(); });
}

PopupToastViewController::~PopupToastViewController() = default;

void PopupToastViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, toastWidth, toastHeight});
  auto cover = make<BasicImageView>(NSCoder{});
  auto text = NSTextField::wrappingLabelWithString("");
  text->setSelectable(false);
  auto rule = makeRule();
  auto first = make<BasicButton>(NSCoder{});
  auto divider = makeRule();
  auto second = make<BasicButton>(NSCoder{});
  auto single = make<BasicButton>(NSCoder{});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(cover), std::shared_ptr<NSView>(text), std::shared_ptr<NSView>(rule),
        std::shared_ptr<NSView>(first), std::shared_ptr<NSView>(divider), std::shared_ptr<NSView>(second),
        std::shared_ptr<NSView>(single)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto coverLeading = cover->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 10);
  auto textWidth = text->widthAnchor().constraintEqualToConstant(340);
  auto firstWidth = first->widthAnchor().constraintEqualToConstant(leastButtonWidth);
  auto singleWidth = single->widthAnchor().constraintEqualToConstant(leastButtonWidth);
  NSLayoutConstraint::activate({
      coverLeading,
      cover->topAnchor().constraintEqualTo(root->topAnchor(), 10),
      cover->widthAnchor().constraintEqualToConstant(60),
      cover->heightAnchor().constraintEqualToConstant(toastHeight - 20),
      text->leadingAnchor().constraintEqualTo(cover->trailingAnchor(), 12),
      text->topAnchor().constraintEqualTo(root->topAnchor(), 12),
      textWidth,
      text->heightAnchor().constraintEqualToConstant(40),
      rule->leadingAnchor().constraintEqualTo(text->leadingAnchor()),
      root->trailingAnchor().constraintEqualTo(rule->trailingAnchor(), 10),
      rule->topAnchor().constraintEqualTo(text->bottomAnchor(), 6),
      rule->heightAnchor().constraintEqualToConstant(1),
      first->leadingAnchor().constraintEqualTo(text->leadingAnchor()),
      first->topAnchor().constraintEqualTo(rule->bottomAnchor(), 6),
      firstWidth,
      first->heightAnchor().constraintEqualToConstant(buttonHeight),
      divider->leadingAnchor().constraintEqualTo(first->trailingAnchor(), 4),
      divider->topAnchor().constraintEqualTo(first->topAnchor()),
      divider->widthAnchor().constraintEqualToConstant(1),
      divider->heightAnchor().constraintEqualToConstant(buttonHeight),
      second->leadingAnchor().constraintEqualTo(divider->trailingAnchor(), 4),
      second->topAnchor().constraintEqualTo(first->topAnchor()),
      second->widthAnchor().constraintEqualTo(first->widthAnchor()),
      second->heightAnchor().constraintEqualToConstant(buttonHeight),
      single->leadingAnchor().constraintEqualTo(text->leadingAnchor()),
      single->topAnchor().constraintEqualTo(first->topAnchor()),
      singleWidth,
      single->heightAnchor().constraintEqualToConstant(buttonHeight),
  });
  setView(root);
  theView_ = root;
  image_ = cover;
  imageLeadingConstraint_ = coverLeading;
  label_ = text;
  labelWidthConstraint_ = textWidth;
  button1_ = first;
  button2_ = second;
  singleButton_ = single;
  singleButtonWidthConstraint_ = singleWidth;
  buttonVerticalDividerLine_ = rule;
  buttonDividerLine_ = divider;
  button1WidthConstraint_ = firstWidth;
}

void PopupToastViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(4);
  theView_->setBackgroundColor(paletteAllOnes());
  image()->setImage(NSImage::imageNamed("missing_image"));
  view()->setShadow(popupShadow(paletteDropShadow(), {0, -2}, 2));
}

void PopupToastViewController::showToast(const std::string& text, const std::string& button1Title,
                                         const std::optional<std::string>& button2Title, CGFloat labelWidth,
                                         const std::shared_ptr<BookViewModel>& bookViewModel,
                                         const std::shared_ptr<NSImage>& placeholderImage, Action button1Action,
                                         Action button2Action)
{
  if (currentPopup_)
    currentPopup_->close();
  auto message = label();
  message->setStringValue(text);
  message->setToolTip(text);
  message->setHidden(false);
  imageLeadingConstraint_.get()->setConstant(10);
  labelWidthConstraint_.get()->setConstant(labelWidth);
  image()->setImage(placeholderImage);
  buttonVerticalDividerLine_.get()->setHidden(false);
  bookViewModel_ = bookViewModel;
  loadBookCover();
  subscriptions_.clear();
  const auto setUp = [](BasicButton& button, const std::string& title) {
    button.setupTextButton(title, NSTextAlignment::center, paletteBrighterText(), paletteAllOnes(),
                           paletteBrighterText(), paletteHoverBackgroundColor(), 4, systemFont14());
    button.setToolTip(title);
    button.setHidden(false);
  };
  const auto widthFor = [](CGFloat titleWidth) { return std::max(leastButtonWidth, titleWidth + 5); };
  auto first = button1();
  auto second = button2();
  auto single = singleButton();
  if (button2Title) {
    setUp(*first, button1Title);
    setUp(*second, *button2Title);
    buttonDividerLine()->setHidden(false);
    button1WidthConstraint()->setConstant(
        widthFor(std::max(QuestionSheet::titleWidth(*first), QuestionSheet::titleWidth(*second))));
    single->setHidden(true);
    subscribe(*first, std::move(button1Action));
    subscribe(*second, std::move(button2Action));
  } else {
    first->setHidden(true);
    second->setHidden(true);
    buttonDividerLine()->setHidden(true);
    setUp(*single, button1Title);
    singleButtonWidthConstraint()->setConstant(widthFor(QuestionSheet::titleWidth(*single)));
    subscribe(*single, std::move(button1Action));
  }
  currentPopup_ = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar,
                                     std::static_pointer_cast<NSViewController>(shared_from_this()), text);
  placePopup();
}

void PopupToastViewController::subscribe(BasicButton& button, Action action)
{
  std::weak_ptr<PopupToastViewController> weakSelf =
      std::static_pointer_cast<PopupToastViewController>(shared_from_this());
  subscriptions_.push_back(
      button.pressed().sink(weakSelf, [action = std::move(action)](PopupToastViewController& self) {
        if (action)
          action(self.bookViewModel_.lock());
        if (self.currentPopup_)
          self.currentPopup_->close();
      }));
}

void PopupToastViewController::closePopup()
{
  if (currentPopup_)
    currentPopup_->close();
}

void PopupToastViewController::loadBookCover()
{
  auto book = bookViewModel_.lock();
  if (!book)
    return;
  book->setActive(true);
  (void)spawn(fetchCover, book, std::weak_ptr<PopupToastViewController>(
                                    std::static_pointer_cast<PopupToastViewController>(shared_from_this())));
}

void PopupToastViewController::placePopup()
{
  const auto windows = NSApp->windows();
  if (!currentPopup_ || windows.empty())
    return;
  const NSRect frame = windows.front()->frame();
  const CGFloat x = frame.maxX() - toastWidth - 10;
  const CGFloat y = frame.minY() + (frame.size.height - view()->frame().size.height - 10);
  currentPopup_->showAt({x, y});
}
