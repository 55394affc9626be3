#include "platform/appkit/testing/AppRecords.h"

#include "platform/appkit/views/detail/Recorded.h"

int AppRecords::beeps() { return detail::Recorded::beeps(); }

int AppRecords::terminateRequests() { return detail::Recorded::terminateRequests(); }
