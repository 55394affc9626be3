#include "core/mac/ui/popups/PopupHeaderViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double focusDelay = 1.0;
constexpr CGFloat minimumLabelHeight = 18;

} // namespace

PopupHeaderViewController::PopupHeaderViewController(const NSCoder& coder) : NSViewController(coder) {}

PopupHeaderViewController::~PopupHeaderViewController() = default;

void PopupHeaderViewController::loadView()
{
  auto root = make<NSView>(NSRect{0, 0, 250, 36});
  auto back = make<BasicButton>(NSCoder{});
  back->setFrame({8, 6, 24, 24});
  back->setBordered(false);
  back->setImagePosition(NSCellImagePosition::imageLeft);
  auto header = NSTextField::labelWithString("");
  header->setFrame({36, 9, 206, 18});
  header->setDrawsBackground(true);
  root->addSubview(back);
  root->addSubview(header);
  setView(root);
  headerLabel_ = header;
  headerLeadingButton_ = back;
}

void PopupHeaderViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  headerLabel()->setBackgroundColor(paletteAllOnes());
}

void PopupHeaderViewController::configure(const NSAttributedString& headerTitle, const std::string& headerToolTip,
                                          const NSAttributedString& backTitle, const std::string& backToolTip,
                                          const std::shared_ptr<NSColor>& chevronColor, std::function<void()> action)
{
  auto label = headerLabel();
  label->setAttributedStringValue(headerTitle);
  fitHeaderLabel();
  label->setAccessibilityRole(NSLocalizedString("heading level 1"));
  label->setAccessibilityLabel(label->stringValue());
  label->setToolTip(headerToolTip);
  auto back = headerLeadingButton();
  back->setAttributedTitle(backTitle);
  back->setImage(tinted(NSImage::imageNamed("chevron_left_small"), chevronColor));
  back->setToolTip(backToolTip);
  ascendMethod_ = std::move(action);
  bindBackButton();
}

void PopupHeaderViewController::fitHeaderLabel()
{
  // Tall enough for the title's face, centred on the back button.
  const auto label = headerLabel();
  const NSRect back = headerLeadingButton()->frame();
  const CGFloat height = std::max(minimumLabelHeight, std::ceil(label->intrinsicContentSize().height));
  label->setFrame({label->frame().minX(), back.midY() - height / 2, label->frame().width(), height});
}

void PopupHeaderViewController::bindBackButton()
{
  subscriptions_.clear();
  std::weak_ptr<PopupHeaderViewController> weakSelf =
      std::static_pointer_cast<PopupHeaderViewController>(shared_from_this());
  subscriptions_.push_back(headerLeadingButton()->pressed().sink(weakSelf, [weakSelf](PopupHeaderViewController&) {
    DispatchQueue::main().async([weakSelf] {
      auto self = weakSelf.lock();
      if (self && self->ascendMethod_)
        self->ascendMethod_();
    });
  }));
}

void PopupHeaderViewController::dispatchAfterDelay()
{
  auto self = std::static_pointer_cast<PopupHeaderViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(focusDelay, [self] {
    if (auto window = self->view()->window())
      window->makeFirstResponder(self->headerLeadingButton());
  });
}
