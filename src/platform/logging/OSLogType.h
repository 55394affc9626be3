#pragma once

// Types of system-log messages. `default_` is the platform's `.default`.
enum class OSLogType { default_, info, debug, error, fault };

const char* name(OSLogType type);
