#pragma once

// The result tab of the in-book Search panel that is selected.
enum class SearchResultsTab { content, figures, workbook };
