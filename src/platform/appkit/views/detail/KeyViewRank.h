#pragma once

class NSView;

// Where the controls, which live on a floor above the windows, tell the key-view walk
// which views take the keys only so that their text can be selected (a selectable
// label): choosing the first view to take the keys in a window, the walk passes those
// over for the next view that takes them, and chooses one only when it finds none.
namespace detail::KeyViewRank {

using LastResort = bool (*)(const NSView& view);

void installLastResort(LastResort test);
bool isLastResort(const NSView& view);

} // namespace detail::KeyViewRank
