#pragma once

class OSLog;

// The framework's system-log category, "lexivane". Tokens never go into a line
// (links are written through JQLink::redacted).
const OSLog& lexivaneLog();
