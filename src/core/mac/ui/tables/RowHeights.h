#pragma once

class NSView;

// The table measures a row when it makes it. A row whose height changes later says so
// through this: on the next turn of the main queue (never from inside the table's own
// layout), the table that holds the row then measures it again.
void noteRowHeightLater(NSView& cell);
