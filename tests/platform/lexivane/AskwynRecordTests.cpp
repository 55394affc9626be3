#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(AskwynRecords, TokensNumberTheSetsInOrderAndUnknownOnesAnswerNothing)
{
  const JQAskwynEnrichmentCollection sets({{"set-1", "assessments", "formative", 3, "epubcfi(/6/8[ch01]!/4:0)"},
                                           {"set-2", "assessments", "summative", 4, "epubcfi(/6/10[ch02]!/4:0)"}});
  ASSERT_EQ(sets.count(), 2);
  const auto tokens = sets.tokens();
  EXPECT_EQ(tokens, (std::vector<JQAskwynEnrichmentToken>{{1}, {2}}));
  EXPECT_EQ(sets.getId(tokens[1]), "set-2");
  EXPECT_EQ(sets.getSubType(tokens[0]), "formative");
  EXPECT_EQ(sets.getContentsCount(tokens[1]), 4);
  EXPECT_EQ(sets.getBookLocationCFI(tokens[0]), "epubcfi(/6/8[ch01]!/4:0)");
  for (const auto unknown : {JQAskwynEnrichmentToken{0}, JQAskwynEnrichmentToken{3}}) {
    EXPECT_EQ(sets.getType(unknown), "");
    EXPECT_EQ(sets.getContentsCount(unknown), 0);
  }
  const JQAskwynEnrichmentStatusCollection states(std::map<std::int32_t, std::int32_t>{{2, 3}});
  EXPECT_EQ(states.getState(tokens[1]), 3);
  EXPECT_EQ(states.getState(tokens[0]), 0);
}

} // namespace
