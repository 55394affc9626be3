#pragma once

#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/content/JQPrintPageRecord.h"
#include "platform/lexivane/content/Navigation.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A book with a page list and a print service of scripted answers: the labels given,
// the label of whatever location is asked about, and one page URL per label of a range.
class PrintBook : public MockBook {
public:
  explicit PrintBook(std::vector<std::string> labels = {"i", "ii", "1", "2", "3"})
      : MockBook(true, printMetadata()), labels(std::move(labels))
  {
    _containsPageLabels = true;
  }

  using MockBook::getPageLabels;
  Task<std::shared_ptr<JQPageLabelCollection>> getPageLabels(const TextRanges&) override
  {
    return collection(labels, labelsFail);
  }
  std::string pageLabel(const std::optional<JQBookLocation>& location) const override
  {
    return location ? labelOfLocation : std::string();
  }
  Task<std::vector<JQPrintPageRecord>> getPrintData(const std::string& fromLabel, const std::string& toLabel) override
  {
    printRequests.push_back(fromLabel + "-" + toLabel);
    return printData(urls, printDataError);
  }

  std::vector<std::string> labels;
  bool labelsFail = false;
  std::string labelOfLocation = "1";
  // What the print service answers: these URLs, or this failure.
  std::vector<std::string> urls;
  std::optional<std::string> printDataError;
  std::vector<std::string> printRequests;

private:
  static std::shared_ptr<JQBookMetadata> printMetadata()
  {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = "9780000000019";
    fields.title = "Tides";
    return std::make_shared<JQBookMetadata>(std::move(fields));
  }
  static Task<std::shared_ptr<JQPageLabelCollection>> collection(std::vector<std::string> labels, bool fail)
  {
    co_await Task<>::sleep(0);
    if (fail)
      throw std::runtime_error("The page list could not be read");
    auto navigation = std::make_shared<BookNavigation>();
    for (auto& label : labels)
      navigation->pages.push_back({std::move(label), std::nullopt});
    co_return std::make_shared<JQPageLabelCollection>(navigation);
  }
  static Task<std::vector<JQPrintPageRecord>> printData(std::vector<std::string> urls, std::optional<std::string> error)
  {
    co_await Task<>::sleep(0);
    if (error)
      throw std::runtime_error(*error);
    std::vector<JQPrintPageRecord> records;
    for (auto& url : urls)
      records.push_back({std::move(url), ""});
    co_return records;
  }
};

// A coordinator that records the ranges handed to it instead of printing them.
class RecordingPrintCoordinator : public PrintCoordinator {
public:
  explicit RecordingPrintCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel)
      : PrintCoordinator(bookViewModel, nullptr, {})
  {
  }
  void printPages(const std::string& fromPage, const std::string& toPage) override
  {
    ranges.push_back(fromPage + "-" + toPage);
  }
  std::vector<std::string> ranges;
};
