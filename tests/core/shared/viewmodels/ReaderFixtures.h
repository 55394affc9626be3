#pragma once

#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/dependencies/UserDataStoreClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "support/RecordingAnalyticsLogger.h"
#include "support/TemporaryDirectory.h"
#include "support/lexivane/MockBookReader.h"

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

inline void settle() { VirtualScheduler::current().runUntilIdle(); }

// A place in the one chapter of the books below.
inline JQBookLocation at(std::int64_t offset, const std::string& bookId = "978-1")
{
  return JQBookLocation(bookId, 0, "chapter", offset);
}

// A book with a page list of the given labels, each at its offset (none: a page whose
// target the book lacks), and a flat table of contents of the given titles. It writes
// down the bookmark observations it is asked for.
class PagedBook : public MockBook {
public:
  struct Page {
    std::string label;
    std::optional<std::int64_t> offset;
  };
  struct Entry {
    std::string title;
    std::int64_t offset;
  };

  explicit PagedBook(std::vector<Page> pages, std::vector<Entry> toc = {}, const std::string& id = "978-1")
      : MockBook(true, metadataOf(id)), navigation_(std::make_shared<BookNavigation>())
  {
    for (const auto& page : pages)
      navigation_->pages.push_back({page.label, page.offset ? std::optional(at(*page.offset, id)) : std::nullopt});
    navigation_->hasTableOfContents = !toc.empty();
    for (const auto& entry : toc) {
      BookNavigation::Entry made;
      made.title = entry.title;
      made.location = at(entry.offset, id);
      navigation_->entries.push_back(made);
      navigation_->topLevel.push_back(static_cast<std::int32_t>(navigation_->entries.size()));
    }
    // As the framework does once it has read a book's page list.
    navigation_->indexPages();
    _containsPageLabels = !pages.empty();
  }

  using MockBook::loadTableOfContents;
  Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents(const TextRanges&) override
  {
    auto wait = Task<>::sleep(0);
    co_await wait;
    co_return std::make_shared<JQTableOfContentsCollection>(navigation_, std::make_shared<const std::string>());
  }

  std::string pageLabel(const std::optional<JQBookLocation>& location) const override
  {
    return location ? navigation_->pageLabelAt(*location) : std::string();
  }

  using MockBook::getPageLabels;
  Task<std::shared_ptr<JQPageLabelCollection>> getPageLabels(const TextRanges&) override
  {
    auto wait = Task<>::sleep(0);
    co_await wait;
    if (failPageLabels)
      throw std::runtime_error("The page list cannot be read.");
    co_return std::make_shared<JQPageLabelCollection>(navigation_);
  }

  std::shared_ptr<JQObserverConnection>
  observeUserBookmarks(const TextRanges& ranges, const std::shared_ptr<JQBookmarkEventsDelegate>&) override
  {
    const auto number = std::to_string(++opened);
    observations.push_back("open " + number + " with " + std::to_string(ranges.size()) + " ranges");
    // The closing may come on a later turn, after the book is gone.
    const std::weak_ptr<Book> weakSelf = weak_from_this();
    return std::make_shared<JQObserverConnection>([weakSelf, number] {
      if (const auto self = std::static_pointer_cast<PagedBook>(weakSelf.lock()))
        self->observations.push_back("close " + number);
    });
  }

  bool failPageLabels = false;
  std::vector<std::string> observations;
  int opened = 0;

private:
  static std::shared_ptr<JQBookMetadata> metadataOf(const std::string& id)
  {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = id;
    fields.title = "Title of " + id;
    return std::make_shared<JQBookMetadata>(std::move(fields));
  }

  std::shared_ptr<BookNavigation> navigation_;
};

// The signed-in account's storage in a database of its own, as the reader's settings
// see it; `signedIn` false takes it away.
class AccountStorage {
public:
  AccountStorage() : scope_(values()) {}

  std::shared_ptr<StorageEntity> child(const std::string& name) const { return account->getOrCreateChild(name); }

  TemporaryDirectory directory{"reader-settings"};
  std::shared_ptr<LexivaneDatabase> database =
      std::make_shared<LexivaneDatabase>((directory.path() / "store.sqlite").string(), true);
  std::shared_ptr<StorageEntity> account = StorageEntity::root(database)->getOrCreateChild("g-robin");
  bool signedIn = true;

private:
  DependencyValues values()
  {
    auto values = DependencyValues::current();
    TovarinUserStorageEntityClient client;
    client.getOrCreateChild = [this](const std::string& name) {
      return signedIn ? account->getOrCreateChild(name) : nullptr;
    };
    // Read aloud keeps its speed and voice on the account itself.
    client.hasAttribute = [this](const std::string& key) { return signedIn && account->hasAttribute(key); };
    client.getFloat = [this](const std::string& key) { return signedIn ? account->getFloat(key) : 0.0; };
    client.setFloat = [this](double value, const std::string& key) {
      if (signedIn)
        account->setFloat(value, key);
    };
    client.getText = [this](const std::string& key) { return signedIn ? account->getText(key) : std::string(); };
    client.setText = [this](const std::string& value, const std::string& key) {
      if (signedIn)
        account->setText(value, key);
    };
    values.set(client);
    values.set(UserDataStoreClient{.recentTocSearches = [](std::int32_t) { return UserDataStoreClient::Queries(); }});
    return values;
  }

  DependencyScope scope_;
};

// The viewer's display state behind the mock: what is set reads back.
struct ViewerState {
  bool reflowable = true;
  bool canContinuous = true;
  bool canFacing = true;
  std::int32_t textSize = 4;
  bool facing = false;
  bool continuous = false;
  bool vertical = false;
  bool fast = false;
  std::shared_ptr<JQBookContentControls> controls;
  // Each application of the content controls, as the viewer would lay it out.
  std::vector<JQBookContentControls::Values> applied;

  void makeControls(bool enabled, JQBookContentControls::Values defaults = {})
  {
    controls = std::make_shared<JQBookContentControls>(
        enabled, defaults, defaults, [this](const JQBookContentControls::Values& values) { applied.push_back(values); });
  }

  void wire(testing::NiceMock<MockBookReader>& viewer)
  {
    using testing::Invoke;
    ON_CALL(viewer, isBookReflowable()).WillByDefault(Invoke([this] { return reflowable; }));
    ON_CALL(viewer, canSetContinuousScroll()).WillByDefault(Invoke([this] { return canContinuous; }));
    ON_CALL(viewer, canSetFacingPages()).WillByDefault(Invoke([this] { return canFacing; }));
    ON_CALL(viewer, textSize()).WillByDefault(Invoke([this] { return textSize; }));
    ON_CALL(viewer, setTextSize).WillByDefault(Invoke([this](std::int32_t size) { textSize = size; }));
    ON_CALL(viewer, preferFacingPages()).WillByDefault(Invoke([this] { return facing; }));
    ON_CALL(viewer, setPreferFacingPages).WillByDefault(Invoke([this](bool on) { facing = on; }));
    ON_CALL(viewer, continuousScroll()).WillByDefault(Invoke([this] { return continuous; }));
    ON_CALL(viewer, setContinuousScroll).WillByDefault(Invoke([this](bool on) { continuous = on; }));
    ON_CALL(viewer, swipeOrientationVertical()).WillByDefault(Invoke([this] { return vertical; }));
    ON_CALL(viewer, setSwipeOrientationVertical).WillByDefault(Invoke([this](bool on) { vertical = on; }));
    ON_CALL(viewer, fastHighlightMode()).WillByDefault(Invoke([this] { return fast; }));
    ON_CALL(viewer, setFastHighlightMode).WillByDefault(Invoke([this](bool on) { fast = on; }));
    ON_CALL(viewer, contentControls()).WillByDefault(Invoke([this] { return controls; }));
  }
};

// A reader view model over a mock viewer of a book, with the account's storage.
struct ReaderOverMock {
  explicit ReaderOverMock(std::vector<PagedBook::Page> pages = {}, std::vector<PagedBook::Entry> toc = {})
      : book(std::make_shared<PagedBook>(std::move(pages), std::move(toc))),
        bookViewModel(std::make_shared<BookViewModel>(book))
  {
    state.wire(*viewer);
  }

  std::shared_ptr<ReaderViewModel> open()
  {
    model = ReaderViewModel::make(bookViewModel, viewer, nullptr);
    return model;
  }

  ViewerState state;
  std::shared_ptr<testing::NiceMock<MockBookReader>> viewer = std::make_shared<testing::NiceMock<MockBookReader>>();
  std::shared_ptr<PagedBook> book;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<ReaderViewModel> model;
};
