/*
 * Turns queued pointer, key and text events into input state that holds still for a whole frame.
 * Real and injected events share one queue, which is drained in arrival order when the frame
 * begins, so an injected click shows up at the next frame begin and not at the call.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A value outside the enum's range, negative or from Count up, falls back to slot 0 instead of
// being used as an index.
int Index(Key k) {
    const int i = static_cast<int>(k);
    return (i >= 0 && i < static_cast<int>(Key::Count)) ? i : 0;
}
}  // namespace

bool Input::GetKey(Key k) const { return keys_[Index(k)]; }
bool Input::GetKeyDown(Key k) const { return keysDown_[Index(k)]; }
bool Input::GetKeyUp(Key k) const { return keysUp_[Index(k)]; }

void Input::QueuePointer(PointerEvent::Kind kind, Vec2 position) {
    Queued q;
    q.type = Queued::Type::Pointer;
    q.pointer = PointerEvent{kind, position};
    queue_.push_back(std::move(q));
}

void Input::QueueKey(Key k, bool down) {
    Queued q;
    q.type = Queued::Type::Key;
    q.key = k;
    q.down = down;
    queue_.push_back(std::move(q));
}

void Input::QueueText(std::string utf8) {
    Queued q;
    q.type = Queued::Type::Text;
    q.text = std::move(utf8);
    queue_.push_back(std::move(q));
}

void Input::QueueComposition(std::string utf8) {
    Queued q;
    q.type = Queued::Type::Composition;
    q.text = std::move(utf8);
    queue_.push_back(std::move(q));
}

void Input::InjectClick(Vec2 p) {
    QueuePointer(PointerEvent::Kind::Move, p);
    QueuePointer(PointerEvent::Kind::Down, p);
    QueuePointer(PointerEvent::Kind::Up, p);
}

// The path is looked up at the call, not when the queue is drained. Having no resolver set ends
// like a failed lookup: a log line and an empty result.
std::optional<Vec2> Input::Resolve(std::string_view path) const {
    std::optional<Vec2> p = resolver_ ? resolver_(path) : std::nullopt;
    if (!p) Log::Line("input", "no UI element at '", path, "' to point at");
    return p;
}

bool Input::InjectClickOn(std::string_view path) {
    auto p = Resolve(path);
    if (p) InjectClick(*p);
    return p.has_value();
}

// The pointer stays held across frames until an Up event is drained.
bool Input::InjectPointerDownOn(std::string_view path) {
    auto p = Resolve(path);
    if (p) {
        InjectPointerMove(*p);
        InjectPointerDown(*p);
    }
    return p.has_value();
}

bool Input::InjectPointerUpOn(std::string_view path) {
    auto p = Resolve(path);
    if (p) InjectPointerUp(*p);
    return p.has_value();
}

void Input::OnFrameBegin(World&) {
    // Edges, scroll and text last one frame; held state, position and composition carry over.
    down_ = up_ = false;
    scroll_ = Vec2(0);
    frameEvents_.clear();
    text_.clear();
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::fill(std::begin(keysUp_), std::end(keysUp_), false);
    std::vector<Queued> events = std::move(queue_);
    queue_.clear();
    for (Queued& q : events) {
        switch (q.type) {
            case Queued::Type::Pointer:
                frameEvents_.push_back(q.pointer);
                // A scroll event carries its delta in the position field, so it must leave before
                // the pointer position is overwritten. Deltas add up: (0,1) and (0,2) give (0,3).
                if (q.pointer.kind == PointerEvent::Kind::Scroll) {
                    scroll_ += q.pointer.position;
                    break;
                }
                position_ = q.pointer.position;
                // Only a change of held state makes an edge. Down and Up in one frame set both
                // flags and leave the pointer released.
                if (q.pointer.kind == PointerEvent::Kind::Down && !held_) {
                    held_ = true;
                    down_ = true;
                } else if (q.pointer.kind == PointerEvent::Kind::Up && held_) {
                    held_ = false;
                    up_ = true;
                }
                break;
            case Queued::Type::Key: {
                const int i = Index(q.key);
                // Edges compare against the old state, so it is updated last; a repeated down adds
                // no edge.
                if (q.down && !keys_[i]) keysDown_[i] = true;
                if (!q.down && keys_[i]) keysUp_[i] = true;
                keys_[i] = q.down;
                break;
            }
            case Queued::Type::Text:
                text_ += q.text;
                // Committed text ends the composition in progress.
                composition_.clear();
                break;
            case Queued::Type::Composition:
                composition_ = std::move(q.text);
                break;
        }
    }
}

}  // namespace engine
