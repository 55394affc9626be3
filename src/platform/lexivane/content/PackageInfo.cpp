#include "platform/lexivane/content/PackageInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

std::string PackageInfo::toJson() const
{
  nlohmann::json creatorList = nlohmann::json::array();
  for (const auto& creator : creators)
    creatorList.push_back({{"name", creator.name}, {"fileAs", creator.fileAs}});
  nlohmann::json spineList = nlohmann::json::array();
  for (const auto& item : spine)
    spineList.push_back({{"idref", item.idref}, {"path", item.path}, {"linear", item.linear}});
  const nlohmann::json json = {
      {"epubVersion", epubVersion}, {"identifier", identifier},     {"title", title},
      {"titleFileAs", titleFileAs}, {"creators", creatorList},       {"language", language},
      {"publisher", publisher},     {"date", date},                 {"modified", modified},
      {"rights", rights},           {"copyrightDate", copyrightDate}, {"accessibilityClaims", accessibilityClaims},
      {"pageListEntries", pageListEntries}, {"figures", figures},   {"estimatedPages", estimatedPages},
      {"coverImagePath", coverImagePath},   {"coverSpineIndex", coverSpineIndex}, {"prePaginated", prePaginated},
      {"spine", spineList}};
  return json.dump();
}

namespace {

struct NotARecord {};

// A whole number within [low, high]; a fraction or a number out of range is no record
// toJson wrote (and converting one would overflow).
template <class Int>
void getInteger(const nlohmann::json& json, const char* key, Int& out, Int low, Int high)
{
  const auto& value = json.at(key);
  if (!value.is_number_integer())
    throw NotARecord{};
  const bool inRange = value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                                                  : value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
  if (!inRange)
    throw NotARecord{};
  out = static_cast<Int>(value.get<std::int64_t>());
}

} // namespace

std::optional<PackageInfo> PackageInfo::fromJson(const std::string& text)
{
  try {
    const auto json = nlohmann::json::parse(text);
    PackageInfo info;
    json.at("epubVersion").get_to(info.epubVersion);
    json.at("identifier").get_to(info.identifier);
    json.at("title").get_to(info.title);
    json.at("titleFileAs").get_to(info.titleFileAs);
    for (const auto& creator : json.at("creators"))
      info.creators.push_back({creator.at("name").get<std::string>(), creator.at("fileAs").get<std::string>()});
    json.at("language").get_to(info.language);
    json.at("publisher").get_to(info.publisher);
    json.at("date").get_to(info.date);
    json.at("modified").get_to(info.modified);
    json.at("rights").get_to(info.rights);
    json.at("copyrightDate").get_to(info.copyrightDate);
    json.at("accessibilityClaims").get_to(info.accessibilityClaims);
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    getInteger(json, "pageListEntries", info.pageListEntries, std::int64_t{0}, most);
    json.at("figures").get_to(info.figures);
    getInteger(json, "estimatedPages", info.estimatedPages, std::int64_t{0}, most);
    json.at("coverImagePath").get_to(info.coverImagePath);
    getInteger(json, "coverSpineIndex", info.coverSpineIndex, -1, std::numeric_limits<std::int32_t>::max());
    json.at("prePaginated").get_to(info.prePaginated);
    for (const auto& item : json.at("spine"))
      info.spine.push_back({item.at("idref").get<std::string>(), item.at("path").get<std::string>(),
                            item.at("linear").get<bool>()});
    // The reader keeps only packages with a spine, and the cover is one of its items.
    if (info.spine.empty() || info.coverSpineIndex >= static_cast<std::int64_t>(info.spine.size()))
      return std::nullopt;
    return info;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  } catch (const NotARecord&) {
    return std::nullopt;
  }
}
