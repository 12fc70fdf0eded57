// A scroll bar: a handle of relative `size` along a track at position `value`
// (0 to 1; for a vertical bar 1 is the top). Dragging the handle moves the value,
// pressing the track beside it moves it by one page towards the pointer.
#pragma once

#include <string>

#include "engine/core/Props.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::BottomToTop;
    RectTransform* handleRect = nullptr;
    /// 0: continuous; n > 1: the value snaps to n evenly spaced steps.
    int numberOfSteps = 0;
    UIEvent<float> onValueChanged;

    /// Reads "value", "size", "direction" ("bottomToTop", "leftToRight", ...), "handleRect" (child
    /// path).
    void Configure(Props& p);
    float value() const { return value_; }
    /// Clamps to 0..1 (and steps); reports onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

protected:
    void Awake() override;
    void Update() override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    /// Pointer position along the track as a fraction, in value direction.
    std::optional<float> TrackFraction(Vec2 screen) const;

    float value_ = 0.0f;
    float size_ = 0.2f;
    float dragOffset_ = 0.0f;
    bool draggingHandle_ = false;
    std::string handlePath_;
};

}  // namespace engine
