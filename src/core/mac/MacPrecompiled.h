// Parsed once for every unit of the library (see CMakeLists.txt): the standard headers
// and the kit's headers that most units include. A unit still includes what it uses.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/NSObject.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/PassthroughSubject.h"
