#include "core/mac/controllers/Home Redesign/Search/ResultTabViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

namespace {

constexpr CGFloat lineHeight = 3;

std::string tabToolTip(bool selected, int index, int count)
{
  return String::format(NSLocalizedString(selected ? "Tab %d of %d, selected" : "Tab %d of %d, not selected"), index,
                        count);
}

} // namespace

ResultTabViewController::ResultTabViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

void ResultTabViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 100, 40});
  auto button = make<BasicButton>(NSRect{0, lineHeight, 100, 40 - lineHeight});
  button->setBordered(false);
  button->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  auto line = make<BasicBox>(NSRect{0, 0, 100, lineHeight});
  line->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::maxYMargin});
  root->addSubview(button);
  root->addSubview(line);
  theView_ = root;
  button_ = button;
  bottomLine_ = line;
  setView(root);
}

void ResultTabViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  auto line = bottomLine();
  line->setBorderColor(NSColor::clear());
  line->setFillColor(paletteLinkText());
  button()->setBackgroundColor(NSColor::clear());
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  button()->setAccessibilityRoleDescription("tab");
  line->setBorderWidth(0);
  line->setBoxType(NSBoxType::custom);
  line->setAccessibilityRole("");
  line->setAcceptsFirst(false);
  bindButton();
}

void ResultTabViewController::bindButton()
{
  subscriptions_.clear();
  std::weak_ptr<ResultTabViewController> weakSelf =
      std::static_pointer_cast<ResultTabViewController>(shared_from_this());
  subscriptions_.push_back(button()->pressed().sink(weakSelf, [](ResultTabViewController& self) {
    self.buttonPressed_.send(std::static_pointer_cast<ResultTabViewController>(self.shared_from_this()));
    if (const auto window = self.view()->window())
      window->makeFirstResponder(self.button());
  }));
}

void ResultTabViewController::configure(const std::shared_ptr<ResultsContainerViewController>& resultsContainer,
                                        int tabIndex, int numberOfTabs, const std::string& title,
                                        const std::shared_ptr<NSViewController>& viewController)
{
  resultsContainerViewController_ = resultsContainer;
  viewController_ = viewController;
  numberOfTabs_ = numberOfTabs;
  tabIndex_ = tabIndex;
  setTitle(title);
  auto tab = button();
  tab->setImage(nullptr);
  tab->setState(NSControlStateValue::off);
  tab->setAccessibilityLabel(title);
  tab->setToolTip(tabToolTip(false, tabIndex_, numberOfTabs_));
  tab->setImagePosition(NSCellImagePosition::noImage);
  focusedAttrStr_ = NSAttributedString(title, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraphCenteredStyle_)},
                                               {NSAttributedString::Key::foregroundColor, paletteLinkText()},
                                               {NSAttributedString::Key::font, systemFont13Medium()}});
  nonFocusedAttrStr_ = NSAttributedString(title, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraphCenteredStyle_)},
                                                  {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                                  {NSAttributedString::Key::font, systemFont13Medium()}});
}

void ResultTabViewController::setFocused(bool focused)
{
  auto tab = button();
  if (focused) {
    bottomLine()->setHidden(false);
    tab->setAttributedTitle(focusedAttrStr_);
    tab->setState(NSControlStateValue::on);
    tab->setToolTip(tabToolTip(true, tabIndex_, numberOfTabs_));
  } else {
    tab->setState(NSControlStateValue::off);
    tab->setToolTip(tabToolTip(false, tabIndex_, numberOfTabs_));
    bottomLine()->setHidden(true);
    tab->setAttributedTitle(nonFocusedAttrStr_);
  }
}

CGFloat ResultTabViewController::tabWidth() const { return focusedAttrStr_.size().width + 5.0 + 4.0; }
