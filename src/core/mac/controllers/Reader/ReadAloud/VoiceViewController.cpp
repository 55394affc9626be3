#include "core/mac/controllers/Reader/ReadAloud/VoiceViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URL.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"

namespace {

constexpr const char* languageSelectedSelector = "languageSelected:";
constexpr const char* voiceSelectedSelector = "voiceSelected:";
constexpr CGFloat voiceIconSide = 24;

std::shared_ptr<NSMenuItem> selectedItem(const std::any& sender)
{
  std::shared_ptr<NSPopUpButton> popup;
  if (const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&sender))
    popup = std::dynamic_pointer_cast<NSPopUpButton>(*object);
  if (!popup)
    return nullptr;
  const auto index = popup->indexOfSelectedItem();
  return index < 0 ? nullptr : popup->item(index);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

VoiceViewController::VoiceViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction(languageSelectedSelector, [this](const std::any& sender) { languageSelected(sender); });
  addAction(voiceSelectedSelector, [this](const std::any& sender) { voiceSelected(sender); });
}

VoiceViewController::~VoiceViewController()
{
  if (becameActiveObserver_)
    NotificationCenter::defaultCenter().removeObserver(*becameActiveObserver_);
}

std::weak_ptr<VoiceViewController> VoiceViewController::weakSelf()
{
  return std::static_pointer_cast<VoiceViewController>(shared_from_this());
}

// The language caption and menu, the voice caption and menu, the settings button and
// the tip under them.
void VoiceViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, pageWidth, pageHeight});
  const CGFloat width = pageWidth - 2 * voiceIconSide;
  auto caption = [&](CGFloat y) {
    auto field = BasicTextField::label(NSRect{voiceIconSide, y, width, 18});
    root->addSubview(field);
    return field;
  };
  auto popup = [&](CGFloat y, const char* action) {
    auto button = make<BasicPopupButton>(NSRect{voiceIconSide, y, width, 26});
    button->setTarget(shared_from_this());
    button->setAction(std::string(action));
    root->addSubview(button);
    return button;
  };
  languageLabel_ = caption(pageHeight - 40);
  languagePopup_ = popup(pageHeight - 72, languageSelectedSelector);
  voiceLabel_ = caption(pageHeight - 104);
  voicePopup_ = popup(pageHeight - 136, voiceSelectedSelector);
  auto settings = make<BasicButton>(NSRect{voiceIconSide, pageHeight - 176, 200, 28});
  settings->setBezelStyle(NSBezelStyle::rounded);
  root->addSubview(settings);
  allVoiceSettingsButton_ = settings;
  auto tip = BasicTextField::label(NSRect{voiceIconSide, 12, width, 40});
  tip->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(tip);
  auto tipHeight = tip->heightAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::activate({
      tip->leadingAnchor().constraintEqualTo(root->leadingAnchor(), voiceIconSide),
      tip->topAnchor().constraintEqualTo(root->topAnchor(), 188),
      tip->widthAnchor().constraintEqualToConstant(width),
      tipHeight,
  });
  tipTextField_ = tip;
  tipTextFieldHeightConstraint_ = tipHeight;
  theView_ = root;
  setView(root);
}

void VoiceViewController::viewDidLoad()
{
  assertMainThread("VoiceViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  voicePopup_.get()->removeAllItems();
  languagePopup_.get()->removeAllItems();
  // The newer systems' wording.
  allVoiceSettingsButton_.get()->setTitle(NSLocalizedString("Open System Settings"));
  if (becameActiveObserver_)
    NotificationCenter::defaultCenter().removeObserver(*becameActiveObserver_);
  becameActiveObserver_ = NotificationCenter::defaultCenter().addObserver(
      NSApplication::willBecomeActiveNotification, {}, [weak = weakSelf()](const Notification&) {
        const auto self = weak.lock();
        const auto reader = self ? self->readerViewModel_.lock() : nullptr;
        if (reader)
          reader->readAloudViewModel()->refreshVoiceList();
      });
  languageLabel_.get()->setAttributedStringValue(
      styled(NSLocalizedString("Language"), boldSystemFont14(), paletteLightText()));
  voiceLabel_.get()->setAttributedStringValue(styled(NSLocalizedString("Voice"), boldSystemFont14(), paletteLightText()));
  tipTextField_.get()->setAttributedStringValue(
      styled(NSLocalizedString("spoken_content_help"), systemFont13(), paletteBrighterText()));
  languagePopup_.get()->setFillColor(paletteBrandPrimary());
  voicePopup_.get()->setFillColor(paletteBrandPrimary());
}

void VoiceViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  updateTipHeight(view()->frame().width());
}

void VoiceViewController::updateTipHeight(CGFloat width)
{
  tipTextFieldHeightConstraint_.get()->setConstant(height(tipTextField_.get()->attributedStringValue(), width - 20, 0));
}

void VoiceViewController::bindSettingsButton()
{
  subscriptions_.clear();
  subscriptions_.push_back(allVoiceSettingsButton_.get()->pressed().sink(
      weakSelf(), [](VoiceViewController& page) { page.openSpeechSettings(); }));
}

// The desktop has no such pane: the opener refuses the file and logs it.
void VoiceViewController::openSpeechSettings() { NSWorkspace::shared().open(URL::fileURL(speechSettingsPath)); }

void VoiceViewController::bindLists()
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto readAloud = reader->readAloudViewModel();
  subscriptions_.push_back(readAloud->languageList.publisher().removeDuplicates().sink(
      weakSelf(), [](VoiceViewController& page, const std::vector<LanguageItem>& list) { page.buildLanguageMenu(list); }));
  subscriptions_.push_back(readAloud->voiceList.publisher().sink(
      weakSelf(), [](VoiceViewController& page, const std::vector<VoiceListSection>& list) { page.buildVoiceMenu(list); }));
}

void VoiceViewController::buildLanguageMenu(const std::vector<LanguageItem>& languages)
{
  const auto popup = languagePopup_.get();
  popup->removeAllItems();
  auto menu = std::make_shared<NSMenu>("");
  menu->setAutoenablesItems(true);
  const auto locale = Locale::current();
  for (const auto& language : languages) {
    auto item = std::make_shared<NSMenuItem>(locale.localizedString(language.code).value_or(""), "", "");
    item->setAttributedTitle(styled(item->title(), systemFont13Medium(), paletteBrightText()));
    item->setRepresentedObject(language);
    menu->addItem(item);
  }
  popup->setMenu(menu);
  // The pop-up's own items answer the selection and the picks.
  if (const auto reader = readerViewModel_.lock())
    selectLanguage(reader->readAloudViewModel()->selectedLanguage.value().code);
}

void VoiceViewController::selectLanguage(const std::string& code)
{
  const auto popup = languagePopup_.get();
  for (const auto& item : popup->itemArray()) {
    const auto* language = std::any_cast<LanguageItem>(&item->representedObject());
    if (language && language->code == code) {
      popup->select(item);
      return;
    }
  }
}

void VoiceViewController::buildVoiceMenu(const std::vector<VoiceListSection>& sections)
{
  const auto popup = voicePopup_.get();
  popup->removeAllItems();
  auto menu = std::make_shared<NSMenu>("");
  menu->setAutoenablesItems(false);
  for (const auto& section : sections) {
    if (!menu->items().empty())
      menu->addItem(NSMenuItem::separator());
    menu->addItem(makeSectionHeaderItem(displayName(section.language)));
    for (const auto& voice : section.voices) {
      auto item = std::make_shared<NSMenuItem>(voiceMenuTitle(voice), "", "");
      item->setRepresentedObject(voice);
      menu->addItem(item);
    }
  }
  popup->setMenu(menu);
  if (const auto reader = readerViewModel_.lock())
    selectVoice(reader->readAloudViewModel()->readingVoice.value());
}

std::shared_ptr<NSMenuItem> VoiceViewController::makeSectionHeaderItem(const std::string& title)
{
  auto item = std::make_shared<NSMenuItem>(title, "", "");
  item->setAttributedTitle(
      NSAttributedString(title, {{NSAttributedString::Key::font, NSFont::boldSystemFont(NSFont::smallSystemFontSize())}}));
  item->setEnabled(false);
  return item;
}

std::string VoiceViewController::voiceMenuTitle(const AVSpeechSynthesisVoice& voice)
{
  std::string base = voice.name;
  if (base.empty()) {
    std::size_t end = voice.identifier.size();
    while (base.empty() && end > 0) {
      const auto dot = voice.identifier.rfind('.', end - 1);
      const std::size_t start = dot == std::string::npos ? 0 : dot + 1;
      base = voice.identifier.substr(start, end - start);
      if (dot == std::string::npos)
        break;
      end = dot;
    }
    if (base.empty())
      return "";
  }
  std::string mark;
  if (voice.quality == AVSpeechSynthesisVoiceQuality::premium)
    mark = NSLocalizedString("(Premium)");
  else if (voice.quality == AVSpeechSynthesisVoiceQuality::enhanced)
    mark = NSLocalizedString("(Enhanced)");
  if (mark.empty() || endsWith(base, mark))
    return base;
  return base + " " + mark;
}

void VoiceViewController::selectVoice(const std::string& identifier)
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto popup = voicePopup_.get();
  for (const auto& item : popup->itemArray()) {
    const auto* voice = std::any_cast<AVSpeechSynthesisVoice>(&item->representedObject());
    if (voice && voice->identifier == identifier) {
      popup->select(item);
      reader->readAloudViewModel()->readingVoice = voice->identifier;
      return;
    }
  }
}

void VoiceViewController::languageSelected(const std::any& sender)
{
  const auto item = selectedItem(sender);
  const auto* language = item ? std::any_cast<LanguageItem>(&item->representedObject()) : nullptr;
  const auto reader = readerViewModel_.lock();
  if (!language || !reader)
    return;
  reader->readAloudViewModel()->selectedLanguage = *language;
}

void VoiceViewController::voiceSelected(const std::any& sender)
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto item = selectedItem(sender);
  const auto* voice = item ? std::any_cast<AVSpeechSynthesisVoice>(&item->representedObject()) : nullptr;
  if (!voice)
    return;
  reader->readAloudViewModel()->readingVoice = voice->identifier;
}

void VoiceViewController::populate(const std::shared_ptr<ReaderViewModel>& readerViewModel)
{
  assertMainThread("VoiceViewController.populate");
  readerViewModel_ = readerViewModel;
  languagePopup_.get()->setMenu(nullptr);
  voicePopup_.get()->setMenu(nullptr);
  bindSettingsButton();
  bindLists();
}

void VoiceViewController::unbind()
{
  subscriptions_.clear();
  if (becameActiveObserver_)
    NotificationCenter::defaultCenter().removeObserver(*becameActiveObserver_);
  becameActiveObserver_.reset();
}
