#pragma once

// Levels of the logging framework's messages, most severe first.
enum class LogLevel { error, warning, info, debug, verbose };

const char* name(LogLevel level);
