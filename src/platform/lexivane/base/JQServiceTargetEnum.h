#pragma once

// The service environment an edition targets; passed through only.
enum class JQServiceTargetEnum : int { development = 0, production = 1 };
