#include "core/shared/viewmodels/FigureListViewModel.h"

FigureListViewModel::FigureListViewModel(std::shared_ptr<Book> book) : book_(std::move(book)) {}
