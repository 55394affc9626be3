#pragma once

// How an edition signs in through the web; passed through only.
enum class JQVestibraMethodEnum : int { sso = 0, jwt = 1, platformDefault = 2 };
