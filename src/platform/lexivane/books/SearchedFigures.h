#pragma once

#include <memory>
#include <string>

class FigureCollection;

// The figures of a collection whose caption or alt text holds the normalised query, as
// search finds it; none without a collection.
std::shared_ptr<FigureCollection> searchedFigures(std::shared_ptr<FigureCollection> all, const std::string& query);
