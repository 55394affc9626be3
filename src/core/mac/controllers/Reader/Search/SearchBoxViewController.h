#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class NSSearchField;

// The search box at the top of the reader's search panel. An early form: the field
// only; its type-ahead and recent searches come with in-book search.
class SearchBoxViewController : public NSViewController {
public:
  SearchBoxViewController();
  ~SearchBoxViewController() override;

  void loadView() override;

  virtual void clearSearchField();

  // None until the view has loaded.
  std::shared_ptr<NSSearchField> searchField() const { return searchField_.lock(); }

private:
  std::weak_ptr<NSSearchField> searchField_;
};
