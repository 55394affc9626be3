// The demo service that ships with the application: it loads, it is complete, and every
// file it serves is the file service.json describes.
#include "platform/lexivane/demo/DemoService.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>

namespace {

const DemoService& shipped()
{
  static const DemoService service = DemoService::load(DemoService::shippedDirectory());
  return service;
}

TEST(ShippedDemoService, offersWhatTheDemoNeeds)
{
  const auto& service = shipped();
  const auto& books = service.books();
  EXPECT_GE(books.size(), 6u);
  EXPECT_EQ(std::ranges::count_if(books, [](const DemoBook& book) { return book.isPdf(); }), 1);
  EXPECT_TRUE(std::ranges::any_of(books, [](const DemoBook& book) { return book.simulateFailureAt.has_value(); }));
  EXPECT_GE(service.accounts().size(), 2u);
  EXPECT_TRUE(std::ranges::any_of(service.accounts(), [](const DemoAccount& a) { return a.books.empty(); }));
  EXPECT_TRUE(std::ranges::any_of(service.accounts(), [](const DemoAccount& a) {
    return a.askwynEnabled && !a.subscribedHighlighters.empty();
  }));
  for (const auto& book : books)
    EXPECT_TRUE(service.coverFile(book.id)) << book.id;
}

TEST(ShippedDemoService, servesEveryBookAsDescribed)
{
  for (const auto& book : shipped().books()) {
    QFile file(QString::fromStdString(shipped().bookFile(book)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << book.file;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    ASSERT_TRUE(hash.addData(&file));
    EXPECT_EQ(file.size(), book.sizeBytes) << book.file;
    EXPECT_EQ(hash.result().toHex().toStdString(), book.sha256) << book.file;
  }
}

TEST(ShippedDemoService, pointsEveryLocalLocationAtAPageOfTheFolder)
{
  const auto& service = shipped();
  for (const auto& [getter, value] : service.locations()) {
    if (getter == "getSupportEmail" || value.empty() || value.find(':') != std::string::npos)
      continue;
    EXPECT_TRUE(service.file(value.substr(0, value.find_first_of("?#")))) << getter << " " << value;
  }
  for (const auto& book : service.books()) {
    if (!book.askwyn)
      continue;
    for (const auto& set : book.askwyn->sets)
      EXPECT_TRUE(service.file("askwyn/" + book.id + "/" + set.id + ".html")) << set.id;
  }
  EXPECT_TRUE(service.file("askwyn/progress.html"));
}

std::string readText(const std::string& path)
{
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "";
}

std::ptrdiff_t occurrences(const std::string& text, const std::string& part)
{
  std::ptrdiff_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// The margin announces a set's question count and its location; the page must agree,
// and it must name its set so that the answers it keeps are the set's own.
TEST(ShippedDemoService, asksAsManyQuestionsAsEachSetAnnounces)
{
  const auto& service = shipped();
  for (const auto& book : service.books()) {
    if (!book.askwyn)
      continue;
    for (const auto& set : book.askwyn->sets) {
      const auto page = readText(service.file("askwyn/" + book.id + "/" + set.id + ".html").value_or(""));
      EXPECT_EQ(occurrences(page, "<li class=\"question\" data-answer="), set.contentsCount) << set.id;
      EXPECT_EQ(occurrences(page, "data-book=\"" + book.id + "\" data-set=\"" + set.id + "\" data-location=\"" +
                                      set.location + "\""),
                1)
          << set.id;
      EXPECT_EQ(occurrences(page, "<script src=\"../askwyn.js\"></script>"), 1) << set.id;
    }
  }
  EXPECT_TRUE(service.file("askwyn/askwyn.js"));
  EXPECT_TRUE(service.file("askwyn/askwyn.css"));
}

} // namespace
