#include "platform/dependencies/IdentifiedArray.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  std::string id;
  int value = 0;
};

using Rows = IdentifiedArray<std::string, Row>;

Rows rows(std::vector<Row> elements) { return Rows([](const Row& row) { return row.id; }, elements); }

std::string order(const Rows& array)
{
  std::string text;
  for (const Row& row : array)
    text += row.id + "=" + std::to_string(row.value) + " ";
  return text;
}

TEST(IdentifiedArray, KeepsOrderAndTheFirstOfEachId)
{
  Rows array = rows({{"a", 1}, {"b", 2}, {"a", 3}});
  EXPECT_EQ(order(array), "a=1 b=2 ");
  EXPECT_FALSE(array.append({"b", 9}));
  EXPECT_TRUE(array.append({"c", 4}));
  EXPECT_EQ(array.find("c")->value, 4);
  EXPECT_EQ(array.find("z"), nullptr);
}

TEST(IdentifiedArray, LookupsStayRightAfterRemovalAndUpdate)
{
  Rows array = rows({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  Rows before = array;
  EXPECT_EQ(array.remove("b")->value, 2);
  EXPECT_FALSE(array.remove("b"));
  array.updateOrAppend({"d", 40});
  array.updateOrAppend({"e", 5});
  EXPECT_EQ(order(array), "a=1 c=3 d=40 e=5 ");
  for (std::size_t i = 0; i < array.size(); ++i)
    EXPECT_EQ(array.index(array[i].id), i);
  EXPECT_EQ(order(before), "a=1 b=2 c=3 d=4 ");
}

} // namespace
