/*
 * Builds two kinds of dialog from shared label and button helpers: a panel driven by DialogScript
 * inside an existing parent, and a whole canvas driven by GUIDialog. Both are wired completely
 * while transparent and shrunk, then left inactive until their script opens them. Closing runs
 * from the OK button to the script, and the end of the close animation calls back into the script.
 * The callbacks hold references to the script, so they are valid only while its object lives.
 */
#include "game/shell/DialogBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/shell/DialogAnimations.h"
#include "game/shell/DialogScript.h"
#include "game/shell/GUIDialog.h"
#include "game/shell/TextLocalizer.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::World;

const Vec4 kFrame(0.98f, 0.96f, 0.91f, 1);
const Vec4 kInk(0.16f, 0.16f, 0.22f, 1);
const Vec4 kOk(0.95f, 0.50f, 0.15f, 1);
const Vec4 kDim(0, 0, 0, 0.6f);

// Returns the text component so a caller can override the defaults, as the button does with its
// white label, or reach the object behind it.
engine::Text& Label(World& w, GameObject& parent, const char* name, const std::string& text, int size, Vec2 anchor,
                    Vec2 pos, Vec2 box) {
    GameObject& go = engine::CreateUiObject(w, name, parent, anchor, pos, box);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = kInk;
    t.alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

// Anchored to the middle of the parent's bottom edge, so a y offset of 110 places it that far up
// from there. The label fills the whole 360 x 120 button.
engine::Button& ButtonWithLabel(World& w, GameObject& parent, const char* name, const char* label, Vec2 pos) {
    GameObject& go = engine::CreateUiObject(w, name, parent, Vec2(0.5f, 0), pos, Vec2(360, 120));
    go.AddComponent<engine::Image>().color = kOk;
    auto& b = go.AddComponent<engine::Button>();
    Label(w, go, "Label", label, 48, Vec2(0.5f), Vec2(0), Vec2(360, 120)).color = Vec4(1);
    return b;
}

// The panel carries the backdrop, the fade and GUIDialog, and the frame inside it carries only the
// scale. destroyOnClose selects which GUIDialog close method the OK button calls, and a non-empty
// English text adds a localizer to the message.
GameObject& DialogCanvas(World& w, const char* name, const std::string& message, const char* okLabel,
                         bool destroyOnClose, const char* japanese = "", const char* english = "") {
    GameObject& canvas = engine::CreateCanvas(w, name, DialogBuilder::kReference, 0.5f, 10);
    GameObject& panel = engine::CreateStretchedUiObject(w, "PanelDialog", canvas);
    panel.AddComponent<engine::Image>().color = kDim;
    // The group's alpha also applies to the frame below it, so one fade covers the whole dialog.
    // It multiplies the backdrop's own 0.6: halfway through, at 0.5, the dimming is 0.3.
    panel.AddComponent<engine::CanvasGroup>().alpha = 0;
    auto& fade = panel.AddComponent<engine::Animator>();
    auto& dialog = panel.AddComponent<GUIDialog>();
    DialogAnimations::AddFadeIn(fade, [&dialog] { dialog.EndFadeOutAnimation(); });

    GameObject& frame = engine::CreateUiObject(w, "ImageDialogFrame", panel, Vec2(0.5f), Vec2(0, 60), Vec2(880, 640));
    frame.AddComponent<engine::Image>().color = kFrame;
    DialogAnimations::AddScaleUp(frame.AddComponent<engine::Animator>());
    // Matches the first key of the opening scale, so the frame does not show at full size before
    // the clip takes over.
    frame.transform().SetLocalScale(engine::Vec3(0.6f));
    dialog.imageDialogFrame = &frame;

    GameObject& level = Label(w, frame, "TextLevel", "", 44, Vec2(0.5f, 1), Vec2(0, -60), Vec2(600, 70)).gameObject();
    // Starts hidden and empty; GUIDialog gets the object rather than the text, so it can be
    // switched on when a level is to be shown.
    level.SetActive(false);
    dialog.textLevel = &level;
    dialog.textMessage = &Label(w, frame, "TextMessage", message, 44, Vec2(0.5f), Vec2(0, 40), Vec2(780, 340));
    dialog.textMessage->wrap = true;
    if (*english) {
        auto& loc = dialog.textMessage->gameObject().AddComponent<TextLocalizer>();
        loc.sJapanese = japanese;
        loc.sEnglish = english;
    }
    auto& ok = ButtonWithLabel(w, frame, "ButtonOK", okLabel, Vec2(0, 110));
    if (destroyOnClose) {
        ok.onClick.AddListener([&dialog] { dialog.CloseConfirmDialogYes(); });
    } else {
        ok.onClick.AddListener([&dialog] { dialog.CloseDialogDontDestroy(); });
    }
    // Only the panel is switched off. The returned canvas stays active, so whoever opens the
    // dialog has to activate the panel beneath it.
    panel.SetActive(false);
    return canvas;
}

}  // namespace

// Scale and fade share one animator here because the frame is the root and there is no backdrop.
// The caller gets the script, not the object, and the panel belongs to the given parent.
DialogScript& DialogBuilder::CreateDialogScript(World& w, GameObject& parent, const std::string& name,
                                                const std::string& message) {
    GameObject& go = engine::CreateUiObject(w, name, parent, Vec2(0.5f), Vec2(0, 80), Vec2(860, 560));
    go.AddComponent<engine::Image>().color = kFrame;
    go.AddComponent<engine::CanvasGroup>().alpha = 0;
    go.transform().SetLocalScale(engine::Vec3(0.6f));
    auto& anim = go.AddComponent<engine::Animator>();
    auto& script = go.AddComponent<DialogScript>();
    script.dialogAnimator = &anim;
    // Hiding is the close animation's last act, so a reopened dialog is never cut short.
    DialogAnimations::AddFlagOpen(anim, [&script] {
        // isOpened is read when the clip ends, not when closing began, so a dialog opened again in
        // between stays active.
        if (!script.isOpened) script.gameObject().SetActive(false);
    });
    auto& msg = Label(w, go, "Message", message, 44, Vec2(0.5f), Vec2(0, 60), Vec2(760, 300));
    msg.wrap = true;
    auto& close = ButtonWithLabel(w, go, "ButtonClose", "OK", Vec2(0, 100));
    close.onClick.AddListener([&script] { script.CloseDialog(); });
    go.SetActive(false);
    return script;
}

// The message starts empty, so the caller fills in GUIDialog's textMessage. Its OK button takes
// the destroying close, so each showing needs a new canvas.
GameObject& DialogBuilder::CreateMessageCanvas(World& w) {
    return DialogCanvas(w, "CanvasDialogMessage(Clone)", "", "OK", true);
}

// Its OK button takes the close that keeps the object, so one canvas can be opened repeatedly. The
// message starts empty and the localizer holds both languages' texts.
GameObject& DialogBuilder::CreateHelpCanvas(World& w) {
    return DialogCanvas(w, "CanvasDialogHelp(Clone)", "", "OK", false, "ボールから指を後ろに引いて◆離すと打てます。",
                        "Drag back from the ball◆and release to putt.");
}

}  // namespace game
