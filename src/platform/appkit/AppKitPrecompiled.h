// Parsed once for every unit of the library (see CMakeLists.txt): the standard headers
// and the kit's own headers that most units include. A unit still includes what it uses.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSResponder.h"
#include "platform/appkit/views/NSView.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSObject.h"
