#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/AskwynServiceClient.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/LinkProcessorClient.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AppStorageRootEntityClient.h"
#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/dependencies/UserDataStoreClient.h"
#include "core/shared/dependencies/UserDefaultsClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "dependencies/LocationsEndpoints.h"
#include "dependencies/Outcome.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/NSError.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/content/JQHtmlZip.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/remote/JQNetworkLocations.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "support/InContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using outcome::show;

// Where a client comes from: built with no endpoint given, or the registry's test or
// preview value where the client's Part makes those the all-default client.
enum class Source { constructed, testValue, previewValue };

const char* nameOf(Source source)
{
  switch (source) {
  case Source::constructed:
    return "constructed";
  case Source::testValue:
    return "test value";
  case Source::previewValue:
    break;
  }
  return "preview value";
}

template <class Client>
Client client(Source source)
{
  if (source == Source::constructed)
    return Client();
  InContext in(source == Source::testValue ? RunContext::test : RunContext::preview);
  return DependencyValues().get<Client>();
}

struct DefaultEndpoint {
  std::string endpoint;
  bool reports;
  std::string result;
  std::function<std::string(Source)> call;
  // The registry's values that are this all-default client too.
  std::vector<Source> registryValues = {};
};

template <class Client, class F>
std::function<std::string(Source)> on(F call)
{
  return [call](Source source) { return call(client<Client>(source)); };
}

const std::string none = "none";
const std::string empty = "\"\"";
const std::string no = "false";
const std::string returns = "returns";
const std::string nothingAtOnce = "0 values, completed";

std::string failsNaming(const char* endpoint) { return std::string("fails naming ") + endpoint; }

template <class F>
std::string returning(F call)
{
  call();
  return returns;
}

using US = UserServiceClient;
using Root = AppStorageRootEntityClient;
using Device = AnonymousUserStorageEntityClient;
using Account = TovarinUserStorageEntityClient;
using Defaults = UserDefaultsClient;
using Centre = NotificationCenterClient;
using Network = NetworkMonitorClient;
using Links = LinkProcessorClient;
using SC = SessionClient;
using Library = LibraryServiceClient;
using Searches = UserDataStoreClient;
using Askwyn = AskwynServiceClient;

const std::string key = "key";
const std::vector<Source> both{Source::testValue, Source::previewValue};
const std::vector<Source> testOnly{Source::testValue};

std::vector<DefaultEndpoint> defaultEndpoints()
{
  std::vector<DefaultEndpoint> rows = {
      {"SessionClient.getAppConfig", true, none, on<SC>([](SC c) { return show(c.getAppConfig()); }), both},
      {"SessionClient.getUser", true, none, on<SC>([](SC c) { return show(c.getUser()); }), both},
      {"SessionClient.applicationStartup", true, returns,
       on<SC>([](SC c) { return returning([&] { c.applicationStartup(); }); }), both},
      {"SessionClient.applicationWillResignActive", true, returns,
       on<SC>([](SC c) { return returning([&] { c.applicationWillResignActive(); }); }), both},
      {"SessionClient.applicationDidBecomeActive", true, returns,
       on<SC>([](SC c) { return returning([&] { c.applicationDidBecomeActive(); }); }), both},
      {"SessionClient.applicationMemoryPressure", true, returns,
       on<SC>([](SC c) { return returning([&] { c.applicationMemoryPressure(); }); }), both},
      {"SessionClient.applicationShutdown", true, returns,
       on<SC>([](SC c) { return returning([&] { c.applicationShutdown(); }); }), both},
      {"SessionClient.getLibraryFolder", false, empty, on<SC>([](SC c) { return show(c.getLibraryFolder()); }), both},
      {"SessionClient.createLink", true, none, on<SC>([](SC c) { return show(c.createLink("zpx://library")); }), both},
      {"SessionClient.openHtmlZip", true, none, on<SC>([](SC c) { return show(c.openHtmlZip("/tmp/a.zip")); }), both},
      {"SessionClient.getLocations", true, failsNaming("getLocations"),
       on<SC>([](SC c) { return outcome::of(c.getLocations()); }), both},
      {"SessionClient.getBrand", false, "8",
       on<SC>([](SC c) { return show(static_cast<std::int64_t>(c.getBrand())); }), both},
      {"SessionClient.getAppVersion", false, "\"11.0\"", on<SC>([](SC c) { return show(c.getAppVersion()); }), both},
      {"SessionClient.getLexivaneVersion", false, "\"3.0.1.5204\"",
       on<SC>([](SC c) { return show(c.getLexivaneVersion()); }), both},

      {"UserServiceClient.getEmail", false, empty, on<US>([](US c) { return show(c.getEmail()); }), both},
      {"UserServiceClient.getFirstName", false, empty, on<US>([](US c) { return show(c.getFirstName()); }), both},
      {"UserServiceClient.getLastName", false, empty, on<US>([](US c) { return show(c.getLastName()); }), both},
      {"UserServiceClient.isReferenceUser", false, no, on<US>([](US c) { return show(c.isReferenceUser()); }), both},
      {"UserServiceClient.anonymousUserGuid", false, empty, on<US>([](US c) { return show(c.anonymousUserGuid()); }),
       both},
      {"UserServiceClient.tovarinUserGuid", false, empty, on<US>([](US c) { return show(c.tovarinUserGuid()); }), both},
      {"UserServiceClient.getData", true, failsNaming("getData"), on<US>([](US c) { return outcome::of(c.getData()); }),
       both},
      {"UserServiceClient.isSignedIn", false, no, on<US>([](US c) { return show(c.isSignedIn()); }), both},
      {"UserServiceClient.getAnalyticsIdentifier", false, empty,
       on<US>([](US c) { return show(c.getAnalyticsIdentifier()); }), both},
      {"UserServiceClient.flashcards", true, none, on<US>([](US c) { return show(c.flashcards()); }), both},
      {"UserServiceClient.askwynService", true, none, on<US>([](US c) { return show(c.askwynService()); }), both},
      {"UserServiceClient.setTermsOfUseFlag", true, failsNaming("setTermsOfUseFlag"),
       on<US>([](US c) { return outcome::of(c.setTermsOfUseFlag(true)); }), both},
      {"UserServiceClient.signOut", true, failsNaming("signOut"), on<US>([](US c) { return outcome::of(c.signOut()); }),
       both},
      {"UserServiceClient.isLinkForCurrentUser", false, no,
       on<US>([](US c) { return show(c.isLinkForCurrentUser(nullptr)); }), both},
      {"UserServiceClient.ssoRedirect", true, failsNaming("ssoRedirect"),
       on<US>([](US c) { return outcome::of(c.ssoRedirect("https://example.org")); }), both},
      {"UserServiceClient.observeHighlighters", false, nothingAtOnce,
       on<US>([](US c) { return outcome::of(c.observeHighlighters()); }), both},
      {"UserServiceClient.createHighlighter", true, nothingAtOnce, on<US>([](US c) {
         c.createHighlighter("New", JQHighlighterColorEnum{1}, false); // kept nowhere
         return outcome::of(c.observeHighlighters());
       }),
       both},
      {"UserServiceClient.getBridgeSession", true, failsNaming("getBridgeSession"),
       on<US>([](US c) { return outcome::of(c.getBridgeSession()); }), both},
      {"UserServiceClient.signIn", true, failsNaming("signIn"),
       on<US>([](US c) { return outcome::of(c.signIn("header.payload.signature", nullptr)); }), both},
      {"UserServiceClient.signInWithLink", true, failsNaming("signInWithLink"),
       on<US>([](US c) { return outcome::of(c.signInWithLink(nullptr)); }), both},
      {"UserServiceClient.validateSSO", true, failsNaming("validateSSO"),
       on<US>([](US c) { return outcome::of(c.validateSSO(nullptr)); }), both},

      {"AppStorageRootEntityClient.getBool", false, no, on<Root>([](Root c) { return show(c.getBool(key)); }), both},
      {"AppStorageRootEntityClient.setBool", true, no,
       on<Root>([](Root c) { return c.setBool(true, key), show(c.getBool(key)); }), both},
      {"AppStorageRootEntityClient.getText", false, empty, on<Root>([](Root c) { return show(c.getText(key)); }), both},
      {"AppStorageRootEntityClient.setText", true, empty,
       on<Root>([](Root c) { return c.setText("kept?", key), show(c.getText(key)); }), both},
      {"AppStorageRootEntityClient.getBinary", false, "empty", on<Root>([](Root c) { return show(c.getBinary(key)); }),
       both},
      {"AppStorageRootEntityClient.set", true, "empty", on<Root>([](Root c) {
         return c.set({1, 2}, key), show(c.getBinary(key));
       }),
       both},
      {"AppStorageRootEntityClient.getOrCreateChild", true, none,
       on<Root>([](Root c) { return show(c.getOrCreateChild("child")); }), both},
      {"AppStorageRootEntityClient.removeAttribute", true, returns,
       on<Root>([](Root c) { return returning([&] { c.removeAttribute(key); }); }), both},

      {"TovarinUserStorageEntityClient.getBool", false, no, on<Account>([](Account c) { return show(c.getBool(key)); }),
       both},
      {"TovarinUserStorageEntityClient.setBool", true, no,
       on<Account>([](Account c) { return c.setBool(true, key), show(c.getBool(key)); }), both},
      {"TovarinUserStorageEntityClient.getFloat", false, "0",
       on<Account>([](Account c) { return show(c.getFloat(key)); }), both},
      {"TovarinUserStorageEntityClient.setFloat", true, "0",
       on<Account>([](Account c) { return c.setFloat(1.5, key), show(c.getFloat(key)); }), both},
      {"TovarinUserStorageEntityClient.getText", false, empty,
       on<Account>([](Account c) { return show(c.getText(key)); }), both},
      {"TovarinUserStorageEntityClient.setText", true, empty,
       on<Account>([](Account c) { return c.setText("kept?", key), show(c.getText(key)); }), both},
      {"TovarinUserStorageEntityClient.setInt", true, "0",
       on<Account>([](Account c) { return c.setInt(5, key), show(c.getInt(key)); }), both},
      {"TovarinUserStorageEntityClient.getInt", false, "0", on<Account>([](Account c) { return show(c.getInt(key)); }),
       both},
      {"TovarinUserStorageEntityClient.getOrCreateChild", true, none,
       on<Account>([](Account c) { return show(c.getOrCreateChild("978-1")); }), both},
      {"TovarinUserStorageEntityClient.hasAttribute", false, no,
       on<Account>([](Account c) { return show(c.hasAttribute(key)); }), both},
      {"TovarinUserStorageEntityClient.find", true, none, on<Account>([](Account c) { return show(c.find("a/b")); }),
       both},
      {"TovarinUserStorageEntityClient.removeChild", true, returns,
       on<Account>([](Account c) { return returning([&] { c.removeChild("978-1"); }); }), both},

      {"AnonymousUserStorageEntityClient.getBool", false, no,
       on<Device>([](Device c) { return show(c.getBool(key)); })},
      {"AnonymousUserStorageEntityClient.setBool", true, returns,
       on<Device>([](Device c) { return returning([&] { c.setBool(true, key); }); })},
      {"AnonymousUserStorageEntityClient.getInt", false, "0", on<Device>([](Device c) { return show(c.getInt(key)); })},
      {"AnonymousUserStorageEntityClient.setInt", true, returns,
       on<Device>([](Device c) { return returning([&] { c.setInt(1, key); }); })},
      {"AnonymousUserStorageEntityClient.getText", false, empty,
       on<Device>([](Device c) { return show(c.getText(key)); })},
      {"AnonymousUserStorageEntityClient.setText", true, returns,
       on<Device>([](Device c) { return returning([&] { c.setText("x", key); }); })},
      {"AnonymousUserStorageEntityClient.getFloat", false, "0",
       on<Device>([](Device c) { return show(c.getFloat(key)); })},
      {"AnonymousUserStorageEntityClient.setFloat", true, returns,
       on<Device>([](Device c) { return returning([&] { c.setFloat(1, key); }); })},
      {"AnonymousUserStorageEntityClient.find", true, none, on<Device>([](Device c) { return show(c.find("a")); })},
      {"AnonymousUserStorageEntityClient.removeChild", true, returns,
       on<Device>([](Device c) { return returning([&] { c.removeChild("a"); }); })},
      {"AnonymousUserStorageEntityClient.removeAttribute", true, returns,
       on<Device>([](Device c) { return returning([&] { c.removeAttribute(key); }); })},
      {"AnonymousUserStorageEntityClient.hasAttribute", false, no,
       on<Device>([](Device c) { return show(c.hasAttribute(key)); })},
      {"AnonymousUserStorageEntityClient.getOrCreateChild", true, none,
       on<Device>([](Device c) { return show(c.getOrCreateChild("a")); })},
      {"AnonymousUserStorageEntityClient.clearStorageEntity", true, returns,
       on<Device>([](Device c) { return returning([&] { c.clearStorageEntity(); }); })},

      {"UserDefaultsClient.getValue", true, none, on<Defaults>([](Defaults c) { return show(c.getValue(key)); })},
      {"UserDefaultsClient.set", true, returns,
       on<Defaults>([](Defaults c) { return returning([&] { c.set(DefaultsValue(1), key); }); })},
      {"UserDefaultsClient.removeObject", true, returns,
       on<Defaults>([](Defaults c) { return returning([&] { c.removeObject(key); }); })},
      {"UserDefaultsClient.data", true, none, on<Defaults>([](Defaults c) { return show(c.data(key)); })},

      {"NotificationCenterClient.post", true, returns, on<Centre>([](Centre c) {
         int heardPost = 0;
         auto subscription = c.publisher("Posted").sink([&](const Notification&) { ++heardPost; });
         c.post("Posted", {});
         return heardPost == 0 ? returns : "posted";
       }),
       testOnly},
      {"NotificationCenterClient.publisher", false, "0 values, open",
       on<Centre>([](Centre c) { return outcome::of(c.publisher("Anything")); }), testOnly},

      {"NetworkMonitorClient.isExpensive", true, no, on<Network>([](Network c) { return show(c.isExpensive()); })},
      {"NetworkMonitorClient.isOnline", true, no, on<Network>([](Network c) { return show(c.isOnline()); })},
      {"NetworkMonitorClient.statusPublisher", true, nothingAtOnce,
       on<Network>([](Network c) { return outcome::of(c.statusPublisher()); })},

      {"LinkProcessorClient.linksReadyForLibraryProcessing", false, nothingAtOnce,
       on<Links>([](Links c) { return outcome::of(c.linksReadyForLibraryProcessing()); }), testOnly},
      {"LinkProcessorClient.clearLinksForLibraryProcessing", false, returns,
       on<Links>([](Links c) { return returning([&] { c.clearLinksForLibraryProcessing(); }); }), testOnly},
      {"LinkProcessorClient.setSignOutAllowedDelegate", false, returns,
       on<Links>([](Links c) { return returning([&] { c.setSignOutAllowedDelegate(nullptr); }); }), testOnly},
      {"LinkProcessorClient.getIsSigningInPublisher", false, nothingAtOnce,
       on<Links>([](Links c) { return outcome::of(c.getIsSigningInPublisher()); }), testOnly},
      {"LinkProcessorClient.getProgressPublisher", false, nothingAtOnce,
       on<Links>([](Links c) { return outcome::of(c.getProgressPublisher()); }), testOnly},
      {"LinkProcessorClient.getLinkErrorsPublisher", false, nothingAtOnce,
       on<Links>([](Links c) { return outcome::of(c.getLinkErrorsPublisher()); }), testOnly},

      {"LibraryServiceClient.isValid", true, no, on<Library>([](Library c) { return show(c.isValid()); })},
      {"LibraryServiceClient.bookCount", true, "0", on<Library>([](Library c) { return show(c.bookCount()); })},
      {"LibraryServiceClient.observeBookListChanged", true, nothingAtOnce,
       on<Library>([](Library c) { return outcome::of(c.observeBookListChanged()); })},
      {"LibraryServiceClient.observeBookActivity", true, nothingAtOnce,
       on<Library>([](Library c) { return outcome::of(c.observeBookActivity()); })},
      {"LibraryServiceClient.observeBookListCategoryChanged", true, nothingAtOnce,
       on<Library>([](Library c) { return outcome::of(c.observeBookListCategoryChanged()); })},
      {"LibraryServiceClient.getCollections", true, failsNaming("getCollections"),
       on<Library>([](Library c) { return outcome::of(c.getCollections(JQCategoryKindEnum::favorites)); })},
      {"LibraryServiceClient.addBook", true, failsNaming("addBook"),
       on<Library>([](Library c) { return outcome::of(c.addBook("978-1", std::make_shared<JQCategory>())); })},
      {"LibraryServiceClient.removeBook", true, failsNaming("removeBook"),
       on<Library>([](Library c) { return outcome::of(c.removeBook("978-1", std::make_shared<JQCategory>())); })},
      {"LibraryServiceClient.getBook", true, none, on<Library>([](Library c) { return show(c.getBook("/a/978-1")); })},
      {"LibraryServiceClient.scanForSideLoadedBooks", true, returns,
       on<Library>([](Library c) { return returning([&] { c.scanForSideLoadedBooks(); }); })},
      {"LibraryServiceClient.refresh", true, failsNaming("refresh"), on<Library>([](Library c) {
         return outcome::of(c.refresh([](const ProgressEvent&) { ADD_FAILURE() << "no progress"; }));
       })},
      {"LibraryServiceClient.getBooks", true, failsNaming("getBooks"), on<Library>([](Library c) {
         return outcome::of(c.getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title));
       })},
      {"LibraryServiceClient.isBookInCategory", true, failsNaming("isBookInCategory"),
       on<Library>([](Library c) { return outcome::of(c.isBookInCategory("978-1", nullptr)); })},
      {"LibraryServiceClient.search", true, failsNaming("search"),
       on<Library>([](Library c) { return outcome::of(c.search("tides", {}, JQSearchOptionEnum::content)); })},

      {"UserDataStoreClient.recentTocSearches", false, "empty",
       on<Searches>([](Searches c) { return show(c.recentTocSearches(10)); }), both},
      {"UserDataStoreClient.pushTocSearch", true, "empty",
       on<Searches>([](Searches c) { return c.pushTocSearch("tides"), show(c.recentTocSearches(10)); }), both},
      {"UserDataStoreClient.pushBookSearch", true, "empty", on<Searches>([](Searches c) {
         return c.pushBookSearch("tides", nullptr), show(c.recentBookSearches(5, nullptr));
       }),
       both},
      {"UserDataStoreClient.pushLibraryContentSearch", true, "empty", on<Searches>([](Searches c) {
         return c.pushLibraryContentSearch("tides"), show(c.recentLibraryContentSearches(10));
       }),
       both},
      {"UserDataStoreClient.recentBookSearches", false, "empty",
       on<Searches>([](Searches c) { return show(c.recentBookSearches(5, nullptr)); }), both},
      {"UserDataStoreClient.recentLibraryContentSearches", false, "empty",
       on<Searches>([](Searches c) { return show(c.recentLibraryContentSearches(10)); }), both},

      {"AskwynServiceClient.isAskwynEnabled", true, failsNaming("isAskwynEnabled"),
       on<Askwyn>([](Askwyn c) { return outcome::of(c.isAskwynEnabled(JQBrandKeyEnum{7})); }), both},

      {"AnalyticsClient.log", true, returns,
       on<AnalyticsClient>([](AnalyticsClient c) { return returning([&] { c.log(AnalyticsEvent::note_make, {}); }); })},
      {"AnalyticsClient.logNonFatalException", true, returns, on<AnalyticsClient>([](AnalyticsClient c) {
         return returning([&] { c.logNonFatalException(NSError("Domain", 1, "failed")); });
       })},
      {"AnalyticsClient.setUser", true, returns,
       on<AnalyticsClient>([](AnalyticsClient c) { return returning([&] { c.setUser("g-1"); }); })},
  };
  // Every location endpoint reports and yields no address; getVestibraUrl does not look
  // at its argument.
  for (const auto& endpoint : everyLocationsEndpoint())
    rows.push_back({"LocationsClient." + endpoint.name, true, none,
                    on<LocationsClient>([call = endpoint.call](LocationsClient c) { return outcome::of(call(c)); }),
                    both});
  return rows;
}

// The header that declares the client, where a report points.
std::string declaringHeader(const std::string& endpoint)
{
  const std::string client = endpoint.substr(0, endpoint.find('.'));
  if (client == "AnalyticsClient")
    return "AnalyticsLoggerClient.h";
  return client + (client == "LibraryServiceClient" ? "Interface.h" : ".h");
}

TEST(DefaultEndpoints, ReportTheirUseAndAnswerTheirDefault)
{
  for (const auto& row : defaultEndpoints()) {
    std::vector<Source> sources{Source::constructed};
    sources.insert(sources.end(), row.registryValues.begin(), row.registryValues.end());
    for (Source source : sources) {
      SCOPED_TRACE(row.endpoint + ", " + nameOf(source));
      std::string result;
      const auto issues = withExpectedIssues(row.reports ? 1 : 0, [&] { result = row.call(source); });
      EXPECT_EQ(result, row.result);
      if (!row.reports || issues.size() != 1)
        continue;
      EXPECT_EQ(issues[0].message, std::string("Unimplemented: '") + row.endpoint + "'");
      EXPECT_TRUE(issues[0].file.ends_with(declaringHeader(row.endpoint))) << issues[0].file;
    }
  }
}

} // namespace
