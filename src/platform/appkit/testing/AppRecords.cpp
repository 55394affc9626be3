#include "platform/appkit/testing/AppRecords.h"

#include "platform/appkit/views/detail/Recorded.h"

int AppRecords::beeps() { return detail::Recorded::beeps(); }

int AppRecords::terminateRequests() { return detail::Recorded::terminateRequests(); }

const std::vector<std::shared_ptr<NSDraggingSession>>& AppRecords::draggingSessions()
{
  return detail::Recorded::draggingSessions();
}
