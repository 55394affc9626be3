#pragma once

#include "core/mac/coordinators/Coordinator.h"

// The book options menu of the library's book cards. An early form: the library
// coordinator owns one and hands it to the pages that show cards; the menu itself comes
// with the library sidebar.
class BookOptionsMenuCoordinator : public Coordinator {};
