#pragma once

// The filter model of the highlights and notes tab. An early form: the workbook model
// only holds it; its filters come with the highlights and notes list.
class AnnotationsFilterViewModel {
public:
  virtual ~AnnotationsFilterViewModel() = default;
};
