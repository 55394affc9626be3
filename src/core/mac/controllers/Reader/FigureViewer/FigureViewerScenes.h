#pragma once

// Registers the scenes of the "FigureViewer" storyboard: the figure window and the
// viewer's panes and keyboard help.
void registerFigureViewerScenes();
