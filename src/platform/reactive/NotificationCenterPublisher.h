#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/reactive/Observable.h"

#include <string>

// A stream of the centre's notifications of that name (and object, when given),
// delivered synchronously on the posting thread until the subscription ends.
Observable<Notification> publisher(NotificationCenter& center, const std::string& name,
                                   const void* object = nullptr);
