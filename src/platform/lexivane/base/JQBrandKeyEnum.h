#pragma once

// An edition's brand key: an integer the service assigns to each brand.
enum class JQBrandKeyEnum : int {};
