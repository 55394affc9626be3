#include "core/mac/configuration/JSONAppConfiguration.h"

#include "core/mac/configuration/BrandConfigurationError.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/shared/analytics/AppAnalytics.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

using json = nlohmann::json;

namespace {

// Where a value sits in the brand file, written as the file's keys are:
// "Reader" / "BottomTab" / "Buttons" / [2] / "hint".
class KeyPath {
public:
  KeyPath() = default;
  KeyPath operator/(const std::string& key) const { return append("\"" + key + "\""); }
  KeyPath operator/(std::size_t index) const { return append("[" + std::to_string(index) + "]"); }
  const std::string& text() const { return text_; }

private:
  KeyPath append(const std::string& part) const
  {
    KeyPath longer;
    longer.text_ = text_.empty() ? part : text_ + " / " + part;
    return longer;
  }
  std::string text_;
};

const char* typeName(json::value_t type)
{
  switch (type) {
  case json::value_t::string:
    return "a string";
  case json::value_t::boolean:
    return "a boolean";
  case json::value_t::object:
    return "an object";
  case json::value_t::array:
    return "an array";
  default:
    return "a value";
  }
}

bool hasType(const json& value, json::value_t type) { return value.type() == type; }

// The Info.json rule for the application's own scheme: the first text of the first
// URL type whose "CFBundleURLSchemes" is a non-empty list of texts.
std::string firstURLScheme(const DefaultsValue::Dictionary& info)
{
  const auto types = info.find("CFBundleURLTypes");
  const auto* typeList = types != info.end() ? types->second.getIf<DefaultsValue::Array>() : nullptr;
  if (!typeList)
    return {};
  for (const auto& type : *typeList) {
    const auto* entry = type.getIf<DefaultsValue::Dictionary>();
    if (!entry)
      continue;
    const auto schemes = entry->find("CFBundleURLSchemes");
    const auto* list = schemes != entry->end() ? schemes->second.getIf<DefaultsValue::Array>() : nullptr;
    if (!list || list->empty())
      continue;
    bool allTexts = true;
    for (const auto& scheme : *list)
      allTexts = allTexts && scheme.getIf<std::string>();
    if (allTexts)
      return *list->front().getIf<std::string>();
  }
  return {};
}

// The developer overrides are texts; any other value counts as absent.
std::optional<std::string> developerOverride(const char* key) { return UserDefaults::standard().string(key); }

void makeApplicationAppearanceCurrent() { NSAppearance::setCurrent(ApplicationAppearance::effectiveAppearance()); }

} // namespace

// Reads typed values from the brand file; a missing or mistyped required value throws
// BrandConfigurationError naming the key and what it must be.
class JSONAppConfiguration::Reader {
public:
  Reader(std::string name, json root) : name_(std::move(name)), root_(std::move(root)) {}

  const json& root() const { return root_; }

  const json& required(const json& object, const KeyPath& parent, const std::string& key, json::value_t type) const
  {
    const auto found = object.find(key);
    if (found == object.end())
      fail(String::format(NSLocalizedString("Invalid %@.json: %@ is missing"), name_, (parent / key).text()));
    if (!hasType(*found, type))
      fail(String::format(NSLocalizedString("Invalid %@.json: %@ must be %@"), name_, (parent / key).text(),
                          NSLocalizedString(typeName(type))));
    return *found;
  }

  std::string string(const json& object, const KeyPath& parent, const std::string& key) const
  {
    return required(object, parent, key, json::value_t::string).get<std::string>();
  }
  bool boolean(const json& object, const KeyPath& parent, const std::string& key) const
  {
    return required(object, parent, key, json::value_t::boolean).get<bool>();
  }
  const json& object(const json& parent, const KeyPath& path, const std::string& key) const
  {
    return required(parent, path, key, json::value_t::object);
  }

  // An optional value of another type counts as absent.
  static const json* optional(const json& object, const std::string& key, json::value_t type)
  {
    const auto found = object.find(key);
    return found != object.end() && hasType(*found, type) ? &*found : nullptr;
  }
  static std::string optionalString(const json& object, const std::string& key, std::string fallback)
  {
    const json* value = optional(object, key, json::value_t::string);
    return value ? value->get<std::string>() : std::move(fallback);
  }
  static bool optionalBoolean(const json& object, const std::string& key, bool fallback)
  {
    const json* value = optional(object, key, json::value_t::boolean);
    return value ? value->get<bool>() : fallback;
  }

  std::vector<BrandedButton> buttons(const json& bar, const KeyPath& barPath) const
  {
    const KeyPath path = barPath / "Buttons";
    const json& list = required(bar, barPath, "Buttons", json::value_t::array);
    std::vector<BrandedButton> buttons;
    for (std::size_t index = 0; index < list.size(); ++index) {
      const json& item = list[index];
      const KeyPath itemPath = path / index;
      if (!item.is_object())
        fail(String::format(NSLocalizedString("Invalid %@.json: %@ must be %@"), name_, itemPath.text(),
                            NSLocalizedString(typeName(json::value_t::object))));
      BrandedButton button;
      button.name = string(item, itemPath, "name");
      button.enabled = boolean(item, itemPath, "enabled");
      button.icon = string(item, itemPath, "icon");
      button.title = string(item, itemPath, "title");
      button.label = string(item, itemPath, "label");
      button.hint = string(item, itemPath, "hint");
      buttons.push_back(std::move(button));
    }
    return buttons;
  }

  AppConfiguration::Color color(const json& set, const KeyPath& setPath, const std::string& key) const
  {
    return fromHex(string(set, setPath, key));
  }

private:
  [[noreturn]] static void fail(const std::string& description) { throw BrandConfigurationError(description); }

  std::string name_;
  json root_;
};

JSONAppConfiguration::JSONAppConfiguration(const std::string& name) : JSONAppConfiguration(name, Bundle::main()) {}

JSONAppConfiguration::JSONAppConfiguration(const std::string& name, const Bundle& bundle)
    : appAnalytics_(std::make_shared<AppAnalytics>())
{
  assertMainThread("JSONAppConfiguration");
  readDeveloperOverrides();
  readInfo(bundle);

  const auto path = bundle.path(name, "json");
  if (!path)
    throw BrandConfigurationError(NSLocalizedString("BrandedAppConfiguration json is missing"));
  std::ifstream in(*path, std::ios::binary);
  const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.is_open() || in.bad())
    throw BrandConfigurationError(String::format(NSLocalizedString("Unable to load %@.json"), name));
  // Only a container is a JSON document here; a bare value does not parse.
  json root = json::parse(contents, nullptr, false);
  if (root.is_discarded() || !root.is_structured())
    throw BrandConfigurationError(String::format(NSLocalizedString("Unable to parse %@.json"), name));
  if (!root.is_object())
    throw BrandConfigurationError(NSLocalizedString("Failed to parse property list"));

  readBrandFile(Reader(name, std::move(root)));

  if (appearanceEnabled_)
    appearanceObservation_ = ApplicationAppearance::observeEffectiveAppearance(
        [] { DispatchQueue::main().async(makeApplicationAppearanceCurrent); });
}

JSONAppConfiguration::~JSONAppConfiguration() = default;

void JSONAppConfiguration::readDeveloperOverrides()
{
  UserDefaults::standard().synchronize();
  serviceTarget_ =
      developerOverride("JQLoginServer") == "1" ? JQServiceTargetEnum::development : JQServiceTargetEnum::production;
  notesTarget_ = JQNotesTargetEnum(developerOverride("JQNotesServer") == "1" ? 1 : 0);
  const auto method = developerOverride("JQVestibraMethod");
  vestibraMethod_ = method == "0"   ? JQVestibraMethodEnum::sso
                    : method == "1" ? JQVestibraMethodEnum::jwt
                                    : JQVestibraMethodEnum::platformDefault;
  mathJaxBeta_ = developerOverride("JQWhichMathJax") == "1";
}

void JSONAppConfiguration::readInfo(const Bundle& bundle)
{
  try {
    urlScheme_ = firstURLScheme(bundle.infoDictionary());
    appName_ = bundle.bundleName();
    appVersion_ = bundle.shortVersionString().value_or("8.2.0");
  } catch (const BundleError& error) {
    throw BrandConfigurationError(error.what());
  }
}

void JSONAppConfiguration::readBrandFile(const Reader& file)
{
  const json& root = file.root();
  const KeyPath top;
  brand_ = file.string(root, top, "brand");
  brandKey_ = file.string(root, top, "brand_key");
  companyName_ = file.string(root, top, "company_name");
  brandColorTheme_ = Reader::optionalString(root, "theme_a", "ocean");
  shopNowEnabled_ = file.boolean(root, top, "enable_shop_now");
  savedPreferOfflineDeepLinks_ = Reader::optionalBoolean(root, "prefer_offline_deep_links", false);

  const KeyPath signInPath = top / "SignIn";
  const json& signIn = file.object(root, top, "SignIn");
  signInLogo_ = file.string(signIn, signInPath, "logo");
  signInLogoLoader_ = file.string(signIn, signInPath, "logo_loader");
  signInLogoAbout_ = Reader::optionalString(signIn, "logo_about", signInLogo_);
  // Only the production service offers a choice of sign-in.
  signInUseVestiba_ =
      serviceTarget_ == JQServiceTargetEnum::production ? Reader::optionalBoolean(signIn, "use_vestiba", true) : true;
  signInFillEntireScreen_ = Reader::optionalBoolean(signIn, "fill_entire_screen", false);
  signInSkipTermsOfService_ = file.boolean(signIn, signInPath, "skip_terms_of_service");
  signInEnableAccountCreation_ = file.boolean(signIn, signInPath, "enable_account_creation");
  signInEnableSupportLink_ = file.boolean(signIn, signInPath, "enable_support_link");

  onboardingEnabled_ = file.boolean(file.object(root, top, "Onboarding"), top / "Onboarding", "enabled");

  if (const json* help = Reader::optional(root, "Help", json::value_t::object))
    helpEnableSupportEmail_ = file.boolean(*help, top / "Help", "enable_support_email");
  helpHeroImage_.clear();
  helpEnableSupportArticles_ = helpEnableSupportPhone_ = helpEnableFeedback_ = false;
  mainMenuLogo_.clear();
  mainMenuShowPoweredByJQT_ = false;

  const KeyPath libraryPath = top / "Library";
  const json& library = file.object(root, top, "Library");
  showAccountEnabled_ = Reader::optionalBoolean(library, "enable_show_account", true);
  assignmentsEnabled_ = false;
  appearanceEnabled_ = Reader::optionalBoolean(library, "enable_appearance", false);
  applyAppearanceRule();
  flashcardsEnabled_ = file.boolean(library, libraryPath, "enable_flashcards");

  libraryDefaultBookCover_ = NSImage::imageNamed("default-cover");
  const KeyPath readerPath = top / "Reader";
  const json& reader = file.object(root, top, "Reader");
  if (const json* bottom = Reader::optional(reader, "BottomTab", json::value_t::object)) {
    expandBottomTabBar_ = file.boolean(*bottom, readerPath / "BottomTab", "expand_by_default");
    readerBottomTabBarButtons_ = file.buttons(*bottom, readerPath / "BottomTab");
  }
  if (const json* left = Reader::optional(reader, "LeftTabBar", json::value_t::object))
    readerLeftTabBarButtons_ = file.buttons(*left, readerPath / "LeftTabBar");

  jqtCloud7_ = paletteHex646464();
  jqtMagic9_ = paletteHex24386E();
  jqtCloud3_ = paletteHexECECEC();
  readColourSets(file);
}

void JSONAppConfiguration::applyAppearanceRule()
{
  if (!appearanceEnabled_) {
    ApplicationAppearance::setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    return;
  }
  switch (UserDefaults::standard().integer("Appearance")) {
  case 1:
    ApplicationAppearance::setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    break;
  case 2:
    ApplicationAppearance::setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
    break;
  default:
    ApplicationAppearance::setAppearance(nullptr);
    break;
  }
  makeApplicationAppearanceCurrent();
}

void JSONAppConfiguration::readColourSets(const Reader& file)
{
  // Whether the desktop has an accent colour of its own is all that matters here.
  const bool systemAccent = UserDefaults::standard().object("AppleAccentColor").has_value();
  if (serviceTarget_ == JQServiceTargetEnum::development) {
    static const char* const developmentRamp[10] = {"#FDF2F5", "#FBCADA", "#F8A2BF", "#F57AA3", "#F35288",
                                                    "#E53872", "#D81E5D", "#BF1B52", "#A61747", "#8C143C"};
    for (std::size_t i = 0; i < 10; ++i)
      setA_[i] = fromHex(developmentRamp[i]);
    if (systemAccent)
      setA_[5] = NSColor::controlAccentColor();
    defaultThemeColorA_ = fromHex("#D81E5D");
    defaultThemeColorB_ = fromHex("#D81E5D");
    setB_ = setA_;
    setC_ = setA_;
  } else {
    const json& root = file.root();
    const KeyPath top;
    const auto readSet = [&](const char* setKey, std::array<Color, 10>& set, bool accentForSix) {
      const json& object = file.object(root, top, setKey);
      for (std::size_t i = 0; i < 10; ++i)
        set[i] = accentForSix && i == 5 ? NSColor::controlAccentColor()
                                        : file.color(object, top / setKey, "color" + std::to_string(i + 1));
      return &object;
    };
    const json* a = readSet("theme_colors_a", setA_, systemAccent);
    defaultThemeColorA_ = file.color(*a, top / "theme_colors_a", "default");
    const json* b = readSet("theme_colors_b", setB_, false);
    defaultThemeColorB_ = file.color(*b, top / "theme_colors_b", "default");
    readSet("theme_colors_c", setC_, false);
  }
  primaryColor_ = setA_[5];
  primaryTextColor_ = setA_[5];
}

void JSONAppConfiguration::setLxVersion(const std::string& version)
{
  assertMainThread("JSONAppConfiguration");
  lxVersion_ = version;
}

std::string JSONAppConfiguration::getLxVersion() const { return checked(lxVersion_); }

std::string JSONAppConfiguration::getSideLoadedBooksFolder()
{
  assertMainThread("JSONAppConfiguration");
  const std::filesystem::path books = std::filesystem::path("Books") / appName_ / "Sideloaded";
  if (const auto support = Paths::applicationSupportDirectory())
    return (std::filesystem::path(*support) / books).string();
  if (const auto documents = Paths::documentsDirectory())
    return (std::filesystem::path(*documents).parent_path() / books).string();
  return "~/Books/" + appName_ + "/Sideloaded";
}

std::vector<std::string> JSONAppConfiguration::getInitialHighlighterNames()
{
  assertMainThread("JSONAppConfiguration");
  return {NSLocalizedString("Groovy Green"), NSLocalizedString("Mellow Yellow"), NSLocalizedString("Outrageous Orange"),
          NSLocalizedString("Peachy Pink")};
}

std::vector<JQHighlighterColorEnum> JSONAppConfiguration::getInitialHighlighterColors()
{
  assertMainThread("JSONAppConfiguration");
  return {JQHighlighterColorEnum(2), JQHighlighterColorEnum(1), JQHighlighterColorEnum(6), JQHighlighterColorEnum(0)};
}

std::string JSONAppConfiguration::getDefaultHighlighterName()
{
  assertMainThread("JSONAppConfiguration");
  return NSLocalizedString("Highlighter");
}

std::vector<std::string> JSONAppConfiguration::getBookLinkingUrlHostnames()
{
  assertMainThread("JSONAppConfiguration");
  // The reader sites of the framework's maker and its partner publishers whose links
  // open books in the application.
  return {"read.lexivane.example",
          "books.lexivane.example",
          "reader.lexishelf.example",
          "reader.harbourtown-press.example",
          "reader.northwind-learning.example",
          "reader.bluefern-books.example",
          "reader.quillmark.example",
          "reader.stonebridge-academic.example",
          "reader.lanternhill.example",
          "reader.cedarline-education.example",
          "reader.amberfield-press.example",
          "reader.riverstone-publishing.example",
          "reader.silverbirch.example",
          "reader.oakmoor-learning.example",
          "reader.brightwater-books.example",
          "reader.meridian-texts.example",
          "reader.kestrel-academic.example",
          "reader.foxglove-press.example",
          "reader.highmoor-education.example",
          "reader.tidewater-learning.example",
          "reader.larkspur-books.example",
          "reader.granite-peak-press.example",
          "reader.willowbank.example",
          "reader.copperleaf-learning.example",
          "reader.marigold-press.example",
          "reader.ironwood-academic.example",
          "reader.seabright-books.example",
          "reader.thornfield-education.example",
          "reader.juniper-hill-press.example",
          "reader.bellwether-texts.example"};
}

std::string JSONAppConfiguration::getLocalizedSelectImageLabel()
{
  assertMainThread("JSONAppConfiguration");
  return NSLocalizedString("Figures Options");
}
