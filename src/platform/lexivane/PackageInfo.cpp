#include "platform/lexivane/PackageInfo.h"

#include <nlohmann/json.hpp>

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
    json.at("pageListEntries").get_to(info.pageListEntries);
    json.at("figures").get_to(info.figures);
    json.at("estimatedPages").get_to(info.estimatedPages);
    json.at("coverImagePath").get_to(info.coverImagePath);
    json.at("coverSpineIndex").get_to(info.coverSpineIndex);
    json.at("prePaginated").get_to(info.prePaginated);
    for (const auto& item : json.at("spine"))
      info.spine.push_back({item.at("idref").get<std::string>(), item.at("path").get<std::string>(),
                            item.at("linear").get<bool>()});
    return info;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}
