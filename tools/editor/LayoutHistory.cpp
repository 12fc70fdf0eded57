/*
 * Moves whole layout states between two stacks: Undo and Redo each pop one state and push the
 * caller's current one onto the other stack.
 */
#include "tools/editor/LayoutHistory.h"

void LayoutHistory::Push(LayoutState before) {
    undo_.push_back(std::move(before));
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
    redo_.clear();
}

std::optional<LayoutState> LayoutHistory::Undo(LayoutState now) {
    if (undo_.empty()) return std::nullopt;
    LayoutState back = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(std::move(now));
    return back;
}

std::optional<LayoutState> LayoutHistory::Redo(LayoutState now) {
    if (redo_.empty()) return std::nullopt;
    LayoutState forward = std::move(redo_.back());
    redo_.pop_back();
    // Needs no size check, since Undo took one step off this stack for each one returned here.
    undo_.push_back(std::move(now));
    return forward;
}

void LayoutHistory::Clear() {
    undo_.clear();
    redo_.clear();
}
