// Inputs the fuzzers found, each with what the readers now make of it.
#include "DemoServiceTestFolder.h"

#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoServiceError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A record as the library stores it, with one field written as given.
std::string packageRecord(const std::string& field, const std::string& value)
{
  std::string record =
      R"({"accessibilityClaims":false,"copyrightDate":"","coverImagePath":"","coverSpineIndex":0,"creators":[],)"
      R"("date":"","epubVersion":"3.0","estimatedPages":1,"figures":false,"identifier":"id","language":"en",)"
      R"("modified":"","pageListEntries":0,"prePaginated":false,"publisher":"","rights":"",)"
      R"("spine":[{"idref":"a","linear":true,"path":"a.xhtml"}],"title":"T","titleFileAs":""})";
  const auto key = "\"" + field + "\":";
  const auto at = record.find(key) + key.size();
  const auto end = field == "spine" ? record.find(']', at) + 1 : record.find_first_of(",}", at);
  return record.replace(at, end - at, value);
}

} // namespace

// A damaged store record is no package: the library reads the book file again.
TEST(FuzzFindings, PackageRecordsTheReaderCannotTrustAreRefused)
{
  struct Case {
    const char* what;
    std::string record;
  };
  const Case cases[] = {
      {"a cover past the spine", packageRecord("coverSpineIndex", "1")},
      {"a cover before the spine", packageRecord("coverSpineIndex", "-2")},
      {"a cover index that overflows", packageRecord("coverSpineIndex", "1e30")},
      {"a fraction of a page", packageRecord("estimatedPages", "2.5")},
      {"a page count that overflows", packageRecord("estimatedPages", "1e300")},
      {"a negative page list", packageRecord("pageListEntries", "-4")},
      {"an empty spine", packageRecord("spine", "[]")},
  };
  for (const auto& test : cases)
    EXPECT_FALSE(PackageInfo::fromJson(test.record)) << test.what << ": " << test.record;

  for (const auto& cover : {"-1", "0"}) {
    const auto record = PackageInfo::fromJson(packageRecord("coverSpineIndex", cover));
    ASSERT_TRUE(record) << cover;
    EXPECT_EQ(PackageInfo::fromJson(record->toJson())->toJson(), record->toJson());
  }
}

// A service description that cannot be used is a DemoServiceError naming the problem.
TEST(FuzzFindings, DamagedServiceFilesAreClearErrors)
{
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a number no double holds", R"({"formatVersion": 1, "service": {"latencySeconds": 50e832}})", "not valid JSON"},
  };
  for (const auto& test : cases) {
    DemoServiceTestFolder folder;
    folder.writeFile("service.json", test.text);
    try {
      DemoService::load(folder.path().string());
      ADD_FAILURE() << test.what << ": loaded";
    } catch (const DemoServiceError& error) {
      EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos) << test.what << ": " << error.what();
    }
  }
}

// What a link shows in the log never holds its token, whatever the token holds.
TEST(FuzzFindings, TokensHoldingDelimitersAreRedactedWhole)
{
  const std::pair<const char*, const char*> cases[] = {
      {"zpx://sso?account=robin&token=?ibre(&", "zpx://sso?account=robin&token=REDACTED&"},
      {"zpx://sso?token=se?cret#top", "zpx://sso?token=REDACTED#top"},
      {"lexishelf://signin?access_token=a?b?c", "lexishelf://signin?access_token=REDACTED"},
      // The parser reads "x;a=1" as the token, so all of it is hidden.
      {"zpx://sso?au=Z&token=;ibre(&", "zpx://sso?au=Z&token=REDACTED&"},
      {"x://y?token=x;a=1", "x://y?token=REDACTED"},
  };
  for (const auto& [link, shown] : cases)
    EXPECT_EQ(JQLink::redacted(link), shown) << link;
}
