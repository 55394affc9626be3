#pragma once

// The account's highlighters, shared by every reader window of the account. The early
// form: the account holds one from the first reader that asks until sign-out; its list
// and operations come with the highlighters.
class HighlighterListViewModel {
public:
  HighlighterListViewModel() = default;
  virtual ~HighlighterListViewModel() = default;
  HighlighterListViewModel(const HighlighterListViewModel&) = delete;
  HighlighterListViewModel& operator=(const HighlighterListViewModel&) = delete;
};
