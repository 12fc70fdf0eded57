// A one-line text entry. Pressing it takes keyboard focus; while focused, typed
// text (through the platform's text input, so input methods work) is appended,
// Backspace deletes a character, Return or a press elsewhere ends the edit.
// Text still being composed by an input method is shown after the caret-side end
// of the text until it is committed. A placeholder shows while the text is empty.
#pragma once

#include <string>

#include "engine/core/Props.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;
class Image;

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
public:
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    /// Most characters (code points) the text may hold; 0: no limit.
    int characterLimit = 0;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    /// Reads "text", "characterLimit", "textComponent", "placeholder" (child paths).
    void Configure(Props& p);
    const std::string& text() const { return text_; }
    /// Replaces the text (cut to the limit); reports onValueChanged when it changed.
    void SetText(const std::string& utf8);
    bool isFocused() const { return focused_; }
    /// Takes keyboard focus (as a press on it would).
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();

    std::string text_;
    std::string composition_;
    bool focused_ = false;
    float blink_ = 0;
    Image* caret_ = nullptr;
    std::string textPath_, placeholderPath_;
};

}  // namespace engine
