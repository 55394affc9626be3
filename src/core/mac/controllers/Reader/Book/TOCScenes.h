#pragma once

// The scenes of the "TOC" storyboard: the index panel and the citation and
// copy-link popups.
void registerTOCScenes();
