/*
 * Edits a single line of text at its end while the field has focus. Update takes typed characters
 * and Backspace from Input and passes the result to SetText, which applies the limit and raises
 * onValueChanged. Refresh then shows text_ plus the unfinished composition and sets the
 * placeholder and caret. OnSelect begins an edit; OnDeselect ends it and raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

void InputField::Configure(Props& p) {
    p.String("text", text_);
    p.Int("characterLimit", characterLimit);
    p.Bool("interactable", interactable);
    p.String("textComponent", textPath_);
    p.String("placeholder", placeholderPath_);
}

void InputField::Awake() {
    Selectable::Awake();
    auto find = [&](const std::string& path) -> GameObject* {
        if (path.empty()) return nullptr;
        Transform* t = transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    if (!textComponent) {
        if (GameObject* g = find(textPath_)) textComponent = g->GetComponent<Text>();
    }
    if (!placeholder) {
        if (GameObject* g = find(placeholderPath_)) placeholder = g->GetComponent<Graphic>();
    }
    if (textComponent) {
        // The caret is a thin image beside the text, made here so templates need not list it.
        GameObject& c = world().CreateGameObject("Caret", &textComponent->transform());
        auto& rt = c.AddComponent<RectTransform>();
        rt.anchorMin = Vec2(0, 0);
        rt.anchorMax = Vec2(0, 1);
        rt.pivot = Vec2(0, 0.5f);
        rt.sizeDelta = Vec2(2, -4);
        caret_ = &c.AddComponent<Image>();
        caret_->color = textComponent->color;
        caret_->raycastTarget = false;
        caret_->SetEnabled(false);
    }
    Refresh();
}

// The limit counts code points, not bytes, and malformed UTF-8 is stored as U+FFFD. Unchanged text
// returns early without an event, so a listener that sets the same text again does not loop.
// Refresh runs before the event, so listeners find the display up to date.
void InputField::SetText(const std::string& utf8) {
    std::u32string cps = DecodeUtf8(utf8);
    if (characterLimit > 0 && cps.size() > static_cast<size_t>(characterLimit))
        cps.resize(static_cast<size_t>(characterLimit));
    std::string clean = EncodeUtf8(cps);
    if (clean == text_) return;
    text_ = std::move(clean);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (auto* ui = world().GetSystem<UISystem>()) ui->eventSystem().SetSelectedGameObject(&gameObject());
    // Covers the case where selecting did not focus the field, for example when there is no
    // UISystem.
    if (!focused_) OnSelect();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

// Gives up the selection first; the focus check then ends the edit only if that has not already
// happened.
void InputField::DeactivateInputField() {
    if (auto* ui = world().GetSystem<UISystem>();
        ui && ui->eventSystem().currentSelectedGameObject() == &gameObject()) {
        ui->eventSystem().SetSelectedGameObject(nullptr);
    }
    if (focused_) OnDeselect();
}

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    focused_ = true;
    blink_ = 0;
    Refresh();
}

void InputField::OnDeselect() {
    // Keeps onEndEdit to one call per edit, even if deselection is reported twice.
    if (!focused_) return;
    focused_ = false;
    if (Input* input = world().GetSystem<Input>()) input->SetTextInputArea(std::nullopt);
    // Unfinished composition is dropped before Refresh, so the display falls back to the text
    // onEndEdit reports.
    composition_.clear();
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    Input* input = world().GetSystem<Input>();
    if (!input) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        // Opposite corners give the area as x, y, width and height, sent again each frame so that
        // it follows a moving field.
        const auto c = rt->GetScreenCorners();
        input->SetTextInputArea(std::array<float, 4>{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y});
    }
    if (!input->inputString().empty()) {
        // Control characters never enter a one-line field.
        std::string typed;
        // Testing single bytes is enough, as the bytes of a multi-byte UTF-8 character are all
        // 0x80 or higher. The cast matters where char is signed: those bytes would be negative and
        // get dropped.
        for (char c : input->inputString()) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed += c;
        }
        SetText(text_ + typed);
    }
    if (input->GetKeyDown(Key::Backspace) && !text_.empty()) {
        // Removes a whole code point, since cutting one byte could leave broken UTF-8. A letter
        // followed by a combining mark loses just the mark.
        std::u32string cps = DecodeUtf8(text_);
        cps.pop_back();
        SetText(EncodeUtf8(cps));
    }
    composition_ = input->compositionString();
    // Unscaled time keeps the blink independent of the game's time scale.
    blink_ += static_cast<float>(world().time().unscaledDeltaTime());
    Refresh();
    // Handled last, so characters typed in the same frame are stored before onEndEdit reports the
    // text.
    if (input->GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::Refresh() {
    if (textComponent) textComponent->text = text_ + composition_;
    if (placeholder) placeholder->SetEnabled(text_.empty() && composition_.empty());
    if (caret_) {
        // Visible for the first half of each second: 2.3 leaves 0.3 and shows, 2.7 leaves 0.7 and
        // hides. OnSelect resets blink_, so the caret appears at once.
        const bool show = focused_ && std::fmod(blink_, 1.0f) < 0.5f;
        caret_->SetEnabled(show);
        if (show && textComponent) {
            const size_t chars = DecodeUtf8(text_ + composition_).size();
            auto* rt = caret_->gameObject().GetComponent<RectTransform>();
            rt->anchoredPosition.x = textComponent->PrefixWidth(chars) + 1;
        }
    }
}

}  // namespace engine
