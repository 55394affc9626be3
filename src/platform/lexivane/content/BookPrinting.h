#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/content/JQPrintPageRecord.h"

#include <memory>
#include <string>
#include <vector>

struct BookText;

// A book's print pages for a range of its page list: each page rendered on a worker and
// written to `<folder>/<n>.png`, n being the entry's position in the page list (from 1):
// a label is book text and never names a file. Throws LexivaneError invalidArgument for
// a range the page list does not allow (see PrintPages::range), storageFailure when a
// page cannot be written; cancellation is seen between pages. Main thread.
namespace BookPrinting {

Task<std::vector<JQPrintPageRecord>> print(Task<std::shared_ptr<const BookText>> loading, std::string folder,
                                           std::string fromLabel, std::string toLabel);

// The same for the PDF at `file`: each page of the range drawn as the file draws it.
Task<std::vector<JQPrintPageRecord>> printPdf(std::string file, std::string bookId, std::string folder,
                                              std::string fromLabel, std::string toLabel);

} // namespace BookPrinting
