#pragma once

// The notes-service target of an edition (0 or 1); passed through only.
enum class JQNotesTargetEnum : int {};
