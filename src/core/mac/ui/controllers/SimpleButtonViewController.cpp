#include "core/mac/ui/controllers/SimpleButtonViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

void SimpleButtonViewController::loadView()
{
  auto row = make<BasicView>(NSCoder{});
  row->setFrame({0, 0, 240, 72});
  auto button = make<BorderedBasicButton>(NSCoder{});
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  row->addSubview(button);
  // With the button's 16-point inset its text starts 32 points in, where the other
  // rows of a menu start theirs.
  NSLayoutConstraint::activate({button->leadingAnchor().constraintEqualTo(row->leadingAnchor(), 16),
                                row->trailingAnchor().constraintEqualTo(button->trailingAnchor(), 16),
                                button->topAnchor().constraintEqualTo(row->topAnchor(), 8),
                                row->bottomAnchor().constraintEqualTo(button->bottomAnchor(), 8),
                                button->heightAnchor().constraintEqualToConstant(56)});
  setView(row);
  theView_ = row;
  actionButton_ = button;
}

void SimpleButtonViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(6);
  theView_->setAcceptsFirst(false);
  actionButton()->setHorizontalBorder(16);
}

void SimpleButtonViewController::configure(const std::string& title, std::function<void()> action)
{
  assertMainThread("SimpleButtonViewController.configure");
  actionMethod_ = std::move(action);
  theView_->setBackgroundColor(paletteAllOnes());
  actionButton()->setupTextButton("\n" + title + "\n", NSTextAlignment::left, paletteBrighterText(), paletteAllOnes(),
                                  paletteBrighterText(), paletteHoverBackgroundColor(), 4, systemFont14());
  bindEvents();
}

void SimpleButtonViewController::bindEvents()
{
  subscriptions_.clear();
  std::weak_ptr<SimpleButtonViewController> weakSelf =
      std::static_pointer_cast<SimpleButtonViewController>(shared_from_this());
  subscriptions_.push_back(actionButton()->pressed().sink(weakSelf, [](SimpleButtonViewController& self) {
    auto strong = std::static_pointer_cast<SimpleButtonViewController>(self.shared_from_this());
    DispatchQueue::main().async([strong] {
      if (strong->actionMethod_)
        strong->actionMethod_();
    });
  }));
}

void SimpleButtonViewController::focusButton()
{
  auto button = actionButton();
  auto window = button->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(button);
  window->selectKeyViewFollowingView(theView_);
}
