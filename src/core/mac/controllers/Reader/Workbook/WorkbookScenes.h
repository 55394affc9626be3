#pragma once

// The workbook panel's scenes in the "Workbook" storyboard, and the search intro screen
// that it shows until its tabs are ready.
void registerWorkbookScenes();
