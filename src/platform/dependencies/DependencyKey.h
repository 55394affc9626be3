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
// The registry calls the one that matches runContext() on the key's first read in that
// context and keeps the result for the process.
template <class Client>
struct DependencyKey;
