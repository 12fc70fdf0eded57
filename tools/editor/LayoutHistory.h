// Undo and redo of the editor's layout actions. Each step keeps the whole layout as it
// was before the action (a course has tens of pieces, so a copy is small) and which
// pieces were selected, so undoing any action, however it changed the pieces, gives
// back exactly the layout before it. A new action drops what could be redone.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "tools/editor/EditorLayout.h"

struct LayoutState {
    std::vector<LayoutPiece> pieces;  ///< in the order EditorLayout::Capture reads them
    std::vector<size_t> selected;     ///< indices into pieces

    bool operator==(const LayoutState&) const = default;
};

class LayoutHistory {
public:
    /// Steps kept; older ones are dropped first.
    static constexpr size_t kMaxSteps = 200;

    /// Records `before`, the state an action is about to change.
    void Push(LayoutState before);
    /// The state to go back to, given the state now (kept for Redo); nullopt when there is none.
    std::optional<LayoutState> Undo(LayoutState now);
    /// The state to go forward to, given the state now (kept for Undo); nullopt when there is none.
    std::optional<LayoutState> Redo(LayoutState now);
    /// Steps that can be undone (redone).
    size_t undoCount() const { return undo_.size(); }
    size_t redoCount() const { return redo_.size(); }
    /// Forgets every step.
    void Clear();

private:
    std::vector<LayoutState> undo_;
    std::vector<LayoutState> redo_;
};
