#pragma once

// Where the browser of one search's results stands.
enum class ContentLookupBrowserState { off, initial, browsing };
