#pragma once

// The workbook panel's scenes in the "Workbook" storyboard.
void registerWorkbookScenes();
