#include "core/shared/viewmodels/IntegratedBookSearchViewModel.h"

IntegratedBookSearchViewModel::IntegratedBookSearchViewModel(std::shared_ptr<Book> book,
                                                             Driver<TocItems> flattenedTocItemViewModels,
                                                             std::string zpid)
    : book_(std::move(book)), flattenedTocItemViewModels_(std::move(flattenedTocItemViewModels)),
      zpid_(std::move(zpid))
{
}
