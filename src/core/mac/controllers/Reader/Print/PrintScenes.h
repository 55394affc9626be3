#pragma once

// The "Print" storyboard: the print page and the print toast.
void registerPrintScenes();
