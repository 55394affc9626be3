#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardsNullViewController.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr CGFloat headerHeight = 56;
constexpr CGFloat syncedHeight = 22;
constexpr CGFloat narrowTrailing = 12;
constexpr CGFloat studyTrailing = 114;

std::shared_ptr<NSFont> titleFont() { return NSFont::systemFont(17, NSFont::Weight::bold); }

} // namespace

WorkbookFlashcardsViewController::WorkbookFlashcardsViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenterStyle_(std::make_shared<NSMutableParagraphStyle>()),
      truncatingParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

WorkbookFlashcardsViewController::~WorkbookFlashcardsViewController() = default;

void WorkbookFlashcardsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 560});
  auto header = make<BasicView>(NSRect{0, 0, 340, headerHeight});
  auto back = make<TintedImageButton>(NSRect{0, 0, 24, 24});
  back->setBordered(false);
  auto title = BasicTextField::label(NSRect{0, 0, 200, 24});
  auto study = make<BasicButton>(NSRect{0, 0, 90, 32});
  auto add = make<BasicButton>(NSRect{0, 0, 28, 28});
  add->setBordered(false);
  auto synced = BasicTextField::label(NSRect{0, 0, 340, syncedHeight});
  auto progress = make<BasicView>(NSRect{0, 0, 60, 16});
  auto content = make<BasicView>(NSRect{0, 0, 340, 480});

  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(synced), std::shared_ptr<NSView>(content),
        std::shared_ptr<NSView>(progress)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(back), std::shared_ptr<NSView>(title),
                                              std::shared_ptr<NSView>(study), std::shared_ptr<NSView>(add)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    header->addSubview(view);
  }
  auto titleLeading = title->leadingAnchor().constraintEqualTo(back->trailingAnchor(), 6);
  // The trailing space keeps the title clear of the add button, and of Study while it shows.
  auto titleTrailing = add->leadingAnchor().constraintEqualTo(title->trailingAnchor(), narrowTrailing);
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(60);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(16);
  NSLayoutConstraint::activate({
      header->topAnchor().constraintEqualTo(root->topAnchor()),
      header->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      header->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      header->heightAnchor().constraintEqualToConstant(headerHeight),
      back->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 10),
      back->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      back->widthAnchor().constraintEqualToConstant(24),
      back->heightAnchor().constraintEqualToConstant(24),
      titleLeading,
      title->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      titleTrailing,
      study->trailingAnchor().constraintEqualTo(add->leadingAnchor(), -8),
      study->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      study->widthAnchor().constraintEqualToConstant(90),
      study->heightAnchor().constraintEqualToConstant(32),
      add->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -10),
      add->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      add->widthAnchor().constraintEqualToConstant(28),
      add->heightAnchor().constraintEqualToConstant(28),
      synced->topAnchor().constraintEqualTo(header->bottomAnchor(), 4),
      synced->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 8),
      synced->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -8),
      synced->heightAnchor().constraintEqualToConstant(syncedHeight - 4),
      content->topAnchor().constraintEqualTo(synced->bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      progress->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      progress->topAnchor().constraintEqualTo(synced->bottomAnchor(), 4),
      progressWidth,
      progressHeight,
  });
  theView_ = root;
  headerView_ = header;
  backButton_ = back;
  headerLabel_ = title;
  headerLabelLeadingConstraint_ = titleLeading;
  headerLabelTrailingConstraint_ = titleTrailing;
  studyButton_ = study;
  headerButton_ = add;
  lastSyncLabel_ = synced;
  contentView_ = content;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  setView(root);
}

void WorkbookFlashcardsViewController::viewDidLoad()
{
  assertMainThread("WorkbookFlashcardsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteAllOnes());
  headerView()->setBackgroundColor(paletteDefaultBackground());
  contentView()->setBackgroundColor(paletteAllOnes());
  paragraphCenterStyle_->setAlignment(NSTextAlignment::center);

  const auto myDecks = NSLocalizedString("My Decks");
  const auto title = headerLabel();
  title->setAttributedStringValue(styled(myDecks, titleFont(), paletteBrightText()));
  title->setToolTip(myDecks);
  title->setAccessibilityRole(NSLocalizedString("heading level 2"));
  title->setAccessibilityLabel(myDecks);
  title->setAcceptsFirst(false);

  headerButton()->setImage(NSImage::imageNamed("add"));
  setupStudyButton();
  studyButton()->setBackgroundColor(paletteBrandPrimary());

  const auto synced = lastSyncLabel();
  synced->setAttributedStringValue(NSAttributedString(
      "...", {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraphCenterStyle_)},
              {NSAttributedString::Key::foregroundColor, paletteUnselectedButton()},
              {NSAttributedString::Key::font, NSFont::systemFont(12, NSFont::Weight::light)}}));
  synced->setAcceptsFirst(false);

  const auto back = backButton();
  back->setToolTip(NSLocalizedString("Back to decks"));
  back->setAccessibilityLabel(NSLocalizedString("Back to decks"));
  back->setAccessibilityHelp(std::nullopt);

  progressIndicatorVC()->install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                 progressViewHeightConstraint_.get(), 1.0);
  progressIndicatorVC()->showProgress(true);

  truncatingParagraphStyle_->setAlignment(NSTextAlignment::left);
  truncatingParagraphStyle_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
}

void WorkbookFlashcardsViewController::setupStudyButton()
{
  studyButton()->setupTextButton(NSLocalizedString("Study"), NSTextAlignment::center, paletteAllOnes(),
                                 paletteBrandPrimary(), paletteAllOnes(), paletteBrandSecondary(), 16,
                                 NSFont::systemFont(14, NSFont::Weight::medium));
}

// MARK: Children

NSStoryboard& WorkbookFlashcardsViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NSStoryboard& WorkbookFlashcardsViewController::flashcardsStoryboard()
{
  if (!flashcardsStoryboard_)
    flashcardsStoryboard_ = make<NSStoryboard>("Flashcards");
  return *flashcardsStoryboard_;
}

const std::shared_ptr<ProgressIndicatorViewController>& WorkbookFlashcardsViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    auto controller = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    controller->loadViewIfNeeded();
    progressIndicatorVC_ = std::move(controller);
  }
  return progressIndicatorVC_;
}

const std::shared_ptr<FlashcardsNullViewController>& WorkbookFlashcardsViewController::flashcardsNullVC()
{
  if (!flashcardsNullVC_) {
    auto controller = instantiateControllerOrFail<FlashcardsNullViewController>(flashcardsStoryboard());
    controller->loadViewIfNeeded();
    flashcardsNullVC_ = std::move(controller);
  }
  return flashcardsNullVC_;
}

const std::shared_ptr<SingleStringViewController>& WorkbookFlashcardsViewController::singleStringVC()
{
  if (!singleStringVC_) {
    auto controller = instantiateControllerOrFail<SingleStringViewController>(commonStoryboard());
    controller->loadViewIfNeeded();
    singleStringVC_ = std::move(controller);
  }
  return singleStringVC_;
}

// MARK: Populating and presses

void WorkbookFlashcardsViewController::populate(const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator)
{
  assertMainThread("WorkbookFlashcardsViewController.populate");
  loadViewIfNeeded();
  flashcardPanelCoordinator_ = flashcardPanelCoordinator;
  const auto add = headerButton();
  add->setToolTip(NSLocalizedString("Add New Deck"));
  add->setAccessibilityLabel(NSLocalizedString("Add New Deck"));
  add->setAccessibilityHelp(std::nullopt);
  const auto back = backButton();
  back->setUsingBaseImage(true);
  back->setBaseImage({NSImage::imageNamed("chevron_left_large"), paletteThemeColor6A(), std::nullopt});
  back->handleBaseImage();
  const auto myDecks = NSLocalizedString("My Decks");
  const auto title = headerLabel();
  title->setAttributedStringValue(styled(myDecks, titleFont(), paletteBrightText()));
  title->setToolTip(myDecks);
  title->setAccessibilityLabel(myDecks);
  setupStudyButton();
  const auto study = studyButton();
  study->setToolTip(NSLocalizedString("Study Deck in Full Screen"));
  study->setHidden(true);
  headerLabelTrailingConstraint()->setConstant(narrowTrailing);
  back->setHidden(true);
  add->setHidden(false);
  lastSyncLabel()->setHidden(false);
  bindInputs();
}

void WorkbookFlashcardsViewController::bindInputs()
{
  subscriptions_.clear();
  const std::weak_ptr<WorkbookFlashcardsViewController> weak =
      std::static_pointer_cast<WorkbookFlashcardsViewController>(shared_from_this());
  const auto forward = [weak](auto action) {
    return [weak, action] {
      const auto self = weak.lock();
      if (const auto coordinator = self ? self->flashcardPanelCoordinator() : nullptr)
        action(*self, *coordinator);
    };
  };
  subscriptions_.push_back(studyButton()->pressed().sink(
      forward([](WorkbookFlashcardsViewController&, FlashcardPanelCoordinator& panel) { panel.studyOpenedDeck(); })));
  subscriptions_.push_back(headerButton()->pressed().sink(
      forward([](WorkbookFlashcardsViewController&, FlashcardPanelCoordinator& panel) { panel.addDeckOrCard(); })));
  subscriptions_.push_back(backButton()->pressed().sink(
      forward([](WorkbookFlashcardsViewController&, FlashcardPanelCoordinator& panel) { panel.showDeckList(); })));
  subscriptions_.push_back(lastSyncLabel()->pressed().sink(
      forward([](WorkbookFlashcardsViewController&, FlashcardPanelCoordinator& panel) { panel.reloadDecks(); })));
  subscriptions_.push_back(headerLabel()->pressed().sink(
      forward([](WorkbookFlashcardsViewController& tab, FlashcardPanelCoordinator& panel) {
        if (tab.isShowingCards())
          panel.openDeck(nullptr);
      })));
}

// MARK: Header

void WorkbookFlashcardsViewController::setDecksMode()
{
  const auto add = headerButton();
  add->setToolTip(NSLocalizedString("Add New Deck"));
  add->setAccessibilityLabel(NSLocalizedString("Add New Deck"));
  add->setAccessibilityHelp(std::nullopt);
  isShowingCards_ = false;
}

void WorkbookFlashcardsViewController::setCardsMode()
{
  const auto add = headerButton();
  add->setToolTip(NSLocalizedString("Add New Card"));
  add->setAccessibilityLabel(NSLocalizedString("Add New Card"));
  add->setAccessibilityHelp(std::nullopt);
  isShowingCards_ = true;
}

void WorkbookFlashcardsViewController::setHeader(const std::string& title, bool showBackButton, bool showStudyButton)
{
  const auto label = headerLabel();
  label->setAttributedStringValue(NSAttributedString(
      title, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(truncatingParagraphStyle_)},
              {NSAttributedString::Key::foregroundColor, paletteBrightText()},
              {NSAttributedString::Key::font, titleFont()}}));
  label->setAccessibilityLabel(title);
  label->setToolTip(title);
  backButton()->setHidden(!showBackButton);
  studyButton()->setHidden(!showStudyButton);
  headerLabelTrailingConstraint()->setConstant(showStudyButton ? studyTrailing : narrowTrailing);
}

void WorkbookFlashcardsViewController::setLastSynced(const std::string& text)
{
  lastSyncLabel()->setAttributedStringValue(NSAttributedString(
      text, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraphCenterStyle_)},
             {NSAttributedString::Key::foregroundColor, paletteUnselectedButton()},
             {NSAttributedString::Key::font, NSFont::systemFont(12, NSFont::Weight::light)}}));
}

// MARK: Content

void WorkbookFlashcardsViewController::replaceContent(const std::shared_ptr<NSView>& view)
{
  const auto host = contentView();
  for (const auto& subview : std::vector<std::shared_ptr<NSView>>(host->subviews()))
    subview->removeFromSuperview();
  view->setFrame(host->frame());
  host->addSubview(view);
  addFullViewConstraints(view, host);
}

void WorkbookFlashcardsViewController::showNullView() { replaceContent(flashcardsNullVC()->view()); }

void WorkbookFlashcardsViewController::showContent(const std::shared_ptr<NSView>& view)
{
  if (view)
    replaceContent(view);
}

void WorkbookFlashcardsViewController::showUnavailable()
{
  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::center);
  singleStringVC()->theStringTextField()->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("Flashcards are unavailable for this book."),
                         {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraph)},
                          {NSAttributedString::Key::foregroundColor, paletteLightText()},
                          {NSAttributedString::Key::font, NSFont::systemFont(16)}}));
  replaceContent(singleStringVC()->view());
  studyButton()->setHidden(true);
  headerLabelTrailingConstraint()->setConstant(narrowTrailing);
  headerButton()->setHidden(true);
  lastSyncLabel()->setHidden(true);
}

void WorkbookFlashcardsViewController::focusHeaderButtonAfterDelay()
{
  const auto self = std::static_pointer_cast<WorkbookFlashcardsViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(1.0, [self] {
    if (!self->isViewLoaded())
      return;
    const auto window = self->view()->window();
    // A card being written in the tab meanwhile keeps the keys: its letters would go to
    // the button.
    if (!window || isWritingText(*window, *self->view()))
      return;
    window->makeFirstResponder(self->headerButton());
  });
}
