#pragma once

class URL;

// Whether two addresses share an origin: scheme, host and port, a scheme's own port
// standing in where none is written; case does not count. All file: pages count as one
// origin. The library's web pages use it to keep their own pages inside and send other
// sites to the desktop browser.
bool isSameOrigin(const URL& a, const URL& b);
