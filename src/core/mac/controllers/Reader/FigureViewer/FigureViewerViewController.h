#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <string>

class Book;
class BookViewModel;
class FigureViewModel;
class NSTextField;
class NSWindowController;
class ReaderViewModel;

// The content of a figure viewer window. An early form: it keeps what it is
// configured with and shows the figure's title (from its alternative text, else the
// book's title) in the window and as the window's title, until the figure viewer is
// built.
class FigureViewerViewController : public NSViewController {
public:
  explicit FigureViewerViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void configure(const std::shared_ptr<NSWindowController>& windowController,
                 const std::shared_ptr<BookViewModel>& bookViewModel,
                 const std::shared_ptr<ReaderViewModel>& readerViewModel,
                 const std::shared_ptr<FigureViewModel>& anotherFigureViewModel, const std::shared_ptr<Book>& book,
                 const std::optional<JQBookLocation>& imageLocation, const std::optional<std::string>& imagePath,
                 const std::optional<std::string>& altText);

  std::weak_ptr<BookViewModel> bookViewModel;
  std::weak_ptr<ReaderViewModel> readerViewModel;
  std::weak_ptr<NSWindowController> windowController;
  std::shared_ptr<FigureViewModel> anotherFigureViewModel;
  std::shared_ptr<Book> book;
  std::optional<JQBookLocation> imageLocation;
  std::optional<std::string> imagePath;
  std::optional<std::string> altText;

  std::shared_ptr<NSTextField> titleLabel() const { return titleLabel_.lock(); }

private:
  std::weak_ptr<NSTextField> titleLabel_;
  std::weak_ptr<NSTextField> detailLabel_;
};
