#include "core/mac/controllers/Reader/AddHighlighterViewController.h"

#include "core/mac/controllers/Reader/HighlighterSwatch.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/CheckmarkButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/base/NSColorHex.h"
#include "platform/lexivane/books/JQHighlighter.h"

#include <algorithm>

namespace {
constexpr CGFloat popupWidth = 380;
constexpr CGFloat popupHeight = 250;
constexpr CGFloat swatchSize = 26;
} // namespace

const std::vector<JQHighlighterColorEnum>& AddHighlighterViewController::colors()
{
  static const std::vector<JQHighlighterColorEnum> order = {
      JQHighlighterColorEnum{5}, JQHighlighterColorEnum{3}, JQHighlighterColorEnum{2}, JQHighlighterColorEnum{1},
      JQHighlighterColorEnum{0}, JQHighlighterColorEnum{4}, JQHighlighterColorEnum{9}, JQHighlighterColorEnum{7},
      JQHighlighterColorEnum{6}, JQHighlighterColorEnum{8}};
  return order;
}

AddHighlighterViewController::AddHighlighterViewController(const NSCoder& coder) : NSViewController(coder) {}

void AddHighlighterViewController::loadView()
{
  // Laid out top-down in an unflipped root: y counts from the bottom.
  auto root = make<BasicView>(NSRect{0, 0, popupWidth, popupHeight});
  theView_ = root;
  auto nameLabel = make<BasicTextField>(NSRect{20, 212, 340, 18});
  nameLabel->setEditable(false);
  nameLabel->setBezeled(false);
  auto nameField = make<BasicTextField>(NSRect{20, 182, 340, 24});
  nameField->setEditable(true);
  auto group = make<NSBox>(NSRect{20, 104, 340, 70});
  for (int i = 0; i < 10; ++i) {
    auto button = make<BasicButton>(NSRect{CGFloat(4 + (i % 5) * 34), CGFloat(i < 5 ? 36 : 4), 30, 30});
    group->addSubview(button);
    colorButtons_.push_back(button);
  }
  auto check = make<CheckmarkButton>(NSRect{20, 72, 120, 22});
  auto privacy = NSTextField::wrappingLabelWithString("");
  privacy->setFrame({20, 50, 340, 18});
  auto cancel = make<BasicButton>(NSRect{170, 12, 90, 28});
  auto save = make<BasicButton>(NSRect{270, 12, 90, 28});
  for (const auto& view : std::vector<std::shared_ptr<NSView>>{nameLabel, nameField, group, check, privacy, cancel, save})
    root->addSubview(view);
  save->setTranslatesAutoresizingMaskIntoConstraints(false);
  cancel->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto saveWidth = save->widthAnchor().constraintEqualToConstant(90);
  auto cancelWidth = cancel->widthAnchor().constraintEqualToConstant(90);
  NSLayoutConstraint::activate({saveWidth, cancelWidth, save->heightAnchor().constraintEqualToConstant(28),
                                cancel->heightAnchor().constraintEqualToConstant(28),
                                save->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20),
                                save->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -12),
                                cancel->trailingAnchor().constraintEqualTo(save->leadingAnchor(), -10),
                                cancel->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -12)});
  colorsGroupBox_ = group;
  saveButton_ = save;
  saveButtonWidthConstraint_ = saveWidth;
  highlighterNameLabel_ = nameLabel;
  highlightNameTextField_ = nameField;
  publicCheckBox_ = check;
  privateLabel_ = privacy;
  cancelButton_ = cancel;
  cancelButtonWidthConstraint_ = cancelWidth;
  setView(root);
}

void AddHighlighterViewController::setupSaveButton(const std::string& title)
{
  saveButton()->setupPlainTextButton(title, fromHex("#FFFFFF"), NSFont::systemFont(13), paletteBrandPrimary());
}

void AddHighlighterViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteDefaultBackground());
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(paletteDropShadow());
  shadow->setShadowBlurRadius(5);
  shadow->setShadowOffset({view()->frame().width(), -5});
  view()->setShadow(shadow);
  setupSaveButton(NSLocalizedString(highlighter_ ? "Save" : "Add"));
  cancelButton()->setAttributedTitle(
      styled(NSLocalizedString("Cancel"), NSFont::systemFont(13), paletteBrighterText()));
  publicCheckBox()->setup(NSLocalizedString("Public"), paletteBrighterText(), NSFont::systemFont(13));
  publicCheckBox()->setBackgroundColor(NSColor::clear());
  privateLabel_.get()->setAttributedStringValue(styled(NSLocalizedString("Private Highlighters can only be seen by you."),
                                                       NSFont::systemFont(13), paletteBrighterText()));
  highlighterNameLabel_.get()->setAttributedStringValue(
      styled(NSLocalizedString("Highlighter name"), NSFont::boldSystemFont(12), paletteLightText()));
  const auto field = highlightNameTextField();
  field->setTextColor(paletteBrighterText());
  field->setBackgroundColor(paletteAllOnes());
  saveButtonWidthConstraint()->setConstant(saveButton()->attributedTitle().size().width + 24);
  cancelButtonWidthConstraint_.get()->setConstant(cancelButton()->attributedTitle().size().width + 24);
  publicCheckBox()->setState(NSControlStateValue::off);
  field->setAccessibilityLabel(NSLocalizedString("Highlighter name"));
  field->setStringValue("");
  field->setFont(NSFont::systemFont(13));
  colorsGroupBox_.get()->setAccessibilityLabel(NSLocalizedString("Highlighter color"));
  saveButton()->setEnabled(false);
}

void AddHighlighterViewController::populate(const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator)
{
  assertMainThread("AddHighlighterViewController::populate");
  highlightersCoordinator_ = highlightersCoordinator;
  userEditedName_ = false;
  bindControls();
  setupControls();
}

void AddHighlighterViewController::setupControls()
{
  highlightNameTextField()->setPlaceholderAttributedString(
      styled(NSLocalizedString("Highlighter name"), NSFont::systemFont(14), paletteUnselectedButton()));
  for (int index = 0; index < int(colorButtons_.size()); ++index)
    setupColorButton(index);
}

bool AddHighlighterViewController::valid(int index) const
{
  return index >= 0 && index < int(colorButtons_.size()) && index < int(colors().size());
}

void AddHighlighterViewController::setupColorButton(int index)
{
  if (!valid(index))
    return;
  const auto color = colors()[std::size_t(index)];
  const std::string name = HighlightersCoordinator::defaultHighlighterName(color);
  const auto& button = colorButtons_[std::size_t(index)];
  button->setRadioAccessibility(name);
  button->setToolTip(String::format(NSLocalizedString("%@ %@ Highlighter %@"), HighlightersCoordinator::colorWord(color),
                                    std::string(), name));
  updateColorButton(index);
}

void AddHighlighterViewController::updateColorButton(int index)
{
  if (!valid(index))
    return;
  const auto color = colors()[std::size_t(index)];
  const auto light = HighlightersCoordinator::lightColor(color);
  const auto dark = HighlightersCoordinator::darkColor(color);
  if (!light || !dark)
    return;
  const bool selected = selectedButton_ == index;
  const auto& button = colorButtons_[std::size_t(index)];
  button->setIsOn(selected);
  button->setImage(
      makeHighlighterSwatchImage(selected ? dark : nullptr, dark, light, false, false, nullptr, swatchSize, swatchSize));
}

void AddHighlighterViewController::selectColor(int index)
{
  if (const auto previous = selectedButton_) {
    selectedButton_.reset();
    updateColorButton(*previous);
  }
  if (!valid(index))
    return;
  selectedButton_ = index;
  updateColorButton(index);
  if (!userEditedName_ && !highlighter_)
    highlightNameTextField()->setStringValue(
        HighlightersCoordinator::defaultHighlighterName(colors()[std::size_t(index)]));
  updateSaveButton();
}

void AddHighlighterViewController::updateSaveButton()
{
  saveButton()->setEnabled(!highlightNameTextField()->stringValue().empty() && selectedButton_.has_value());
}

void AddHighlighterViewController::setInitialFocus()
{
  const auto window = view()->window();
  if (!window)
    return;
  window->makeKeyWindow();
  if (saveButton()->isEnabled())
    window->makeFirstResponder(saveButton());
  else
    window->makeFirstResponder(highlightNameTextField());
}

void AddHighlighterViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  updateSaveButton();
  setInitialFocus();
}

void AddHighlighterViewController::configure(const std::shared_ptr<JQHighlighter>& highlighter,
                                             const std::vector<std::shared_ptr<JQHighlighter>>& existingHighlighters)
{
  assertMainThread("AddHighlighterViewController::configure");
  existingHighlighters_ = existingHighlighters;
  userEditedName_ = false;
  const auto field = highlightNameTextField();
  field->setStringValue("");
  highlighter_ = highlighter;
  if (highlighter) {
    field->setStringValue(highlighter->getLabel());
    publicCheckBox()->setState(highlighter->isShared() ? NSControlStateValue::on : NSControlStateValue::off);
    // A colour none of the ten matches leaves nothing selected: a save needs a colour
    // the user chose, never the previous showing's.
    if (const auto previous = selectedButton_) {
      selectedButton_.reset();
      updateColorButton(*previous);
    }
    const auto own = fromHex(highlighter->getHexColor());
    for (int index = 0; index < int(colors().size()); ++index)
      if (own && HighlightersCoordinator::lightColor(colors()[std::size_t(index)])->isEqual(*own)) {
        selectedButton_ = index;
        updateColorButton(index);
        break;
      }
    updateSaveButton();
    setupSaveButton(NSLocalizedString("Save"));
  } else {
    // A new highlighter starts private, whatever the last edited one was.
    publicCheckBox()->setState(NSControlStateValue::off);
    std::vector<std::string> labels;
    std::vector<std::string> used;
    for (const auto& existing : existingHighlighters) {
      labels.push_back(existing->getLabel());
      if (const auto color = fromHex(existing->getHexColor()))
        used.push_back(hexString(*color));
    }
    for (int index = 0; index < int(colorButtons_.size()); ++index) {
      if (!valid(index))
        continue;
      const auto color = colors()[std::size_t(index)];
      const auto name = HighlightersCoordinator::defaultHighlighterName(color);
      const auto light = hexString(*HighlightersCoordinator::lightColor(color));
      if (std::find(labels.begin(), labels.end(), name) == labels.end() &&
          std::find(used.begin(), used.end(), light) == used.end()) {
        selectColor(index);
        break;
      }
    }
    if (!selectedButton_) {
      selectColor(0);
      field->setStringValue("");
    }
    setupSaveButton(NSLocalizedString("Add"));
    updateSaveButton();
  }
  saveButtonWidthConstraint()->setConstant(saveButton()->attributedTitle().size().width + 24);
}

void AddHighlighterViewController::bindControls()
{
  subscriptions_.clear();
  const auto weakThis = weakSelf();
  cancelButton()->pressed().sink([weakThis] {
    if (const auto self = weakThis.lock())
      self->cancel();
  }).store(subscriptions_);
  saveButton()->pressed().sink([weakThis] {
    if (const auto self = weakThis.lock())
      self->confirm();
  }).store(subscriptions_);
  const auto field = highlightNameTextField();
  field->setOverrideEscapeHandling(true);
  field->textChanged().sink([weakThis] {
    if (const auto self = weakThis.lock()) {
      self->userEditedName_ = true;
      self->updateSaveButton();
    }
  }).store(subscriptions_);
  field->editCanceled().sink([weakThis] {
    if (const auto self = weakThis.lock()) {
      self->cancel();
      self->updateSaveButton();
    }
  }).store(subscriptions_);
  for (int index = 0; index < int(colorButtons_.size()); ++index)
    colorButtons_[std::size_t(index)]->pressed().sink([weakThis, index] {
      if (const auto self = weakThis.lock())
        self->selectColor(index);
    }).store(subscriptions_);
}

void AddHighlighterViewController::cancel()
{
  if (const auto coordinator = highlightersCoordinator_.lock())
    coordinator->closeAddHighlighter();
}

void AddHighlighterViewController::confirm()
{
  if (!selectedButton_ || !valid(*selectedButton_))
    return;
  const std::string name = highlightNameTextField()->stringValue();
  if (name.empty())
    return;
  const auto color = colors()[std::size_t(*selectedButton_)];
  const bool shared = publicCheckBox()->state() == NSControlStateValue::on;
  const auto coordinator = highlightersCoordinator_.lock();
  if (!coordinator)
    return;
  if (highlighter_)
    coordinator->saveEditedHighlighter(highlighter_, color, name, shared);
  else
    coordinator->saveNewHighlighter(color, name, shared);
}
