#pragma once

#include <memory>

class StorageEntity;

// Whose child of the storage root a per-person storage client works on.
enum class UserStorageOwner { anonymousUser, tovarinUser };

// The child of the session's storage root named by the current user's guid for that
// owner, created on first use; none without a session, a user, a root or a guid (an
// account guid is empty while nobody is signed in). Resolved afresh at every call, so a
// sign-out or a change of account takes effect with the next one. Main thread.
std::shared_ptr<StorageEntity> userStorageEntity(UserStorageOwner owner, const char* endpoint);
