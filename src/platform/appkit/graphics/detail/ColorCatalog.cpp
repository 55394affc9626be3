#include "platform/appkit/graphics/detail/ColorCatalog.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>

namespace detail {

namespace {

bool isPlainName(const std::string& name)
{
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

CGColor requiredColor(const nlohmann::json& object, const char* key, const std::string& file)
{
  const auto& value = object.at(key);
  if (!value.is_string())
    throw ColorSetError(file + ": \"" + key + "\" must be a hex colour text");
  auto color = parseHexColor(value.get<std::string>());
  if (!color)
    throw ColorSetError(file + ": \"" + key + "\" is not a colour of the form #RRGGBB or #RRGGBBAA: " +
                        value.get<std::string>());
  return *color;
}

} // namespace

namespace {
ColorCatalog& sharedCatalog()
{
  static ColorCatalog catalog(std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "colors");
  return catalog;
}
} // namespace

const ColorCatalog& ColorCatalog::shared() { return sharedCatalog(); }

void ColorCatalog::setSharedDirectory(std::filesystem::path directory) { sharedCatalog() = ColorCatalog(std::move(directory)); }

std::optional<ColorSet> ColorCatalog::load(const std::string& name) const
{
  if (!isPlainName(name))
    return std::nullopt;
  const auto path = directory_ / (name + ".json");
  std::ifstream in(path);
  if (!in)
    return std::nullopt;
  const std::string file = path.string();
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded())
    throw ColorSetError(file + ": not valid JSON");
  if (!json.is_object() || !json.contains("any"))
    throw ColorSetError(file + ": expected an object with an \"any\" colour");
  ColorSet set{requiredColor(json, "any", file), std::nullopt};
  if (json.contains("dark"))
    set.dark = requiredColor(json, "dark", file);
  return set;
}

std::optional<CGColor> parseHexColor(std::string_view text)
{
  if (text.size() != 7 && text.size() != 9)
    return std::nullopt;
  if (text.front() != '#')
    return std::nullopt;
  CGFloat channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
      return std::nullopt;
    channels[channel] = std::stoi(std::string(text.substr(i, 2)), nullptr, 16) / 255.0;
  }
  return CGColor{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace detail
