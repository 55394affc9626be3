#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSColor;
class NSShadow;

// The drop shadow the popup screens give their views.
std::shared_ptr<NSShadow> popupShadow(std::shared_ptr<NSColor> color, NSSize offset, CGFloat blurRadius);
