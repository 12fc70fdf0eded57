// A value between a minimum and a maximum set by pressing or dragging along the
// slider. Its fill rectangle stretches to the value and its handle sits at it.
#pragma once

#include <string>

#include "engine/core/Props.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    UIEvent<float> onValueChanged;

    /// Reads "min", "max", "value", "wholeNumbers", "direction" ("leftToRight", ...), "fillRect"
    /// and "handleRect" (child paths).
    void Configure(Props& p);
    float value() const { return value_; }
    /// Clamps (and rounds for wholeNumbers); reports onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

protected:
    void Awake() override;
    void Update() override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float value_ = 0.0f;
    std::string fillPath_, handlePath_;
};

}  // namespace engine
