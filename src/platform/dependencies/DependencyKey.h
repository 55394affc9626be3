#pragma once

// A client type is its own key. Each client specialises this template beside its
// declaration with three static functions returning the client:
//
//   template <> struct DependencyKey<DateClient> {
//     static DateClient liveValue();
//     static DateClient testValue();
//     static DateClient previewValue();
//   };
//
// A named key is a free accessor pair declared beside its client, so that a new client
// never edits the registry:
//
//   const DateClient& date(const DependencyValues& values);
//   void setDate(DependencyValues& values, DateClient client);
//
// The registry calls the one that matches runContext() on the key's first read in that
// context and keeps the result for the process.
template <class Client>
struct DependencyKey;
