#include "game/play/ExtrasHudBuilder.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/play/DialogStoreController.h"
#include "game/play/GameController.h"
#include "game/play/GameHudBuilder.h"
#include "game/play/HudArt.h"
#include "game/play/HudKit.h"
#include "game/shell/AppManager.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/RewardTicketButton.h"
#include "game/shell/ScreenFit.h"
#include "game/shell/TicketButton.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

// Where the panels sit in the safe area (540 x 960 canvas units, origin bottom left):
// the left column above the left rotate button, clear of the camera switch on the right
// and of the middle of the screen, where the ball rests under the rig.
constexpr Vec2 kRedoShown{14, 150};
constexpr Vec2 kRedoSize{280, 84};
constexpr Vec2 kTicketShown{14, 246};
constexpr Vec2 kTicketSize{232, 212};
constexpr float kOffLeft = -340;  // hidden: wholly beyond the left edge
constexpr float kOffRight = 900;  // hidden: beyond the right edge of any screen shape

// Narrows a stretched label from the left and right, so it leaves room for an icon.
void Inset(engine::Transform* label, float left, float right) {
    KELVARIN_ASSERT(label != nullptr, "a kit text button has its child \"Label\"");
    auto* rt = label->gameObject().GetComponent<engine::RectTransform>();
    rt->sizeDelta.x = -(left + right);
    rt->anchoredPosition.x = (left - right) / 2;
}

// While its panel waits beside the screen, the panel's frame and content are switched off,
// so the slide-in panels cost nothing to lay out and draw during the play. Any movement
// towards the screen (the first frame of a slide) brings them back.
class OffScreenCuller : public engine::Component {
public:
    engine::RectTransform* panel = nullptr;
    engine::GameObject* content = nullptr;
    float hiddenX = 0;

protected:
    void LateUpdate() override {
        const bool shown = panel->anchoredPosition.x > hiddenX + 0.5f;
        if (content->activeSelf() != shown) content->SetActive(shown);
        if (auto* frame = panel->gameObject().GetComponent<engine::Image>();
            frame != nullptr && frame->enabled() != shown) {
            frame->SetEnabled(shown);
        }
    }
};

struct Builder {
    engine::World& w;
    GameController& gc;
    bool jp;
    HudKit kit;
    engine::Sprite ticket = HudKit::TicketIcon();

    const char* T(const char* en, const char* ja) const { return jp ? ja : en; }

    engine::RectTransform& Rect(GameObject& go) { return *go.GetComponent<engine::RectTransform>(); }

    // An empty rectangle with the same anchors as the panel it marks the shown position of.
    engine::RectTransform& Marker(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 pivot) {
        // Only the position counts, so the size of 10 has no effect on the slide. Anchor and pivot
        // have to match the panel's, or the same anchoredPosition would mean another place.
        return Rect(kit.Ui(name, parent, anchor, pos, Vec2(10), pivot));
    }

    // A slide-in panel at its hidden place, with the child "Content" that holds what it shows.
    GameObject& SlidePanel(GameObject& safe, const char* name, Vec2 shown, Vec2 size) {
        GameObject& panel = kit.Ui(name, safe, Vec2(0), Vec2(kOffLeft, shown.y), size, Vec2(0));
        kit.Panel(panel, HudKit::kGlass);
        GameObject& content = engine::CreateStretchedUiObject(w, "Content", panel);
        auto& culler = panel.AddComponent<OffScreenCuller>();
        culler.panel = &Rect(panel);
        culler.content = &content;
        culler.hiddenX = kOffLeft;
        // Callers fill the content and reach the sliding panel itself through its parent.
        return content;
    }

    void RedoPanel(GameObject& safe) {
        GameObject& panel = SlidePanel(safe, "PanelRedo", kRedoShown, kRedoSize);
        gc.rectPanelRedo = &Rect(panel.transform().parent()->gameObject());
        gc.rectMoveToPanelRedo = &Marker("PanelRedoShown", safe, Vec2(0), kRedoShown, Vec2(0));

        auto& redo =
            kit.TextButton(panel, "ButtonRedo", Vec2(0, 0.5f), Vec2(8 + 74, 0), Vec2(148, 68), HudKit::kOrange, "", 26);
        GameObject& icon = kit.Ui("Icon", redo.gameObject(), Vec2(0, 0.5f), Vec2(30, 0), Vec2(40));
        auto& img = icon.AddComponent<engine::Image>();
        img.sprite = HudArt::RotateArrow(false);
        img.raycastTarget = false;
        auto* label = redo.gameObject().transform().Find("Label");
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->text = T("Redo", "やり直し");
        text->fontSize = jp ? 22 : 28;
        Inset(label, 46, 0);
        redo.onClick.AddListener([g = &gc] { g->OnClickSwingRetryTicket(); });

        gc.buttonTicketsNoPlusInGame =
            &kit.TicketCounter(panel, "TicketsInGame", Vec2(1, 0.5f), Vec2(-8 - 57, 0), Vec2(114, 52),
                               Vec4(0.02f, 0.04f, 0.10f, 0.35f), HudKit::kWhite);
    }

    void TicketPanel(GameObject& safe) {
        GameObject& panel = SlidePanel(safe, "PanelTicket", kTicketShown, kTicketSize);
        gc.rectPanelTicket = &Rect(panel.transform().parent()->gameObject());
        gc.rectMoveToPanelTicket = &Marker("PanelTicketShown", safe, Vec2(0), kTicketShown, Vec2(0));

        // Caption, the video button with its out-of-stock notice under it, and the shop.
        GameObject& cap = kit.Ui("Caption", panel, Vec2(0.5f, 1), Vec2(0, -8), Vec2(kTicketSize.x, 28), Vec2(0.5f, 1));
        kit.Label(cap, "Text", T("Out of tickets!", "チケット切れ！"), 19, HudKit::kGold,
                  engine::TextAnchor::MiddleCenter, true);
        auto& shop = kit.TextButton(panel, "ButtonShop", Vec2(0.5f, 0), Vec2(0, 22), Vec2(130, 34), HudKit::kBlue,
                                    T("Shop", "ショップ"), 17);
        shop.onClick.AddListener([g = &gc] { g->dialogStore->ShowDialog(); });

        RewardTicketButton::Style style;
        style.frame = kit.frame();
        style.framePixelsPerUnit = HudKit::kFramePixelsPerUnit;
        style.face = HudKit::kOrange;
        RewardTicketButton::Create(w, panel, Vec2(0.5f, 1), Vec2(0, -84), Vec2(208, 84), jp, style);
    }

    void SupportPanel(GameObject& safe) {
        GameObject& panel = kit.Ui("PanelSupport", safe, Vec2(0, 1), Vec2(14, -168), Vec2(132, 84), Vec2(0, 1));
        kit.Panel(panel, HudKit::kGlass).raycastTarget = false;
        gc.panelSupport = &panel;
        const char* names[2] = {T("Angle", "角度"), T("Power", "強さ")};
        engine::Text** targets[2] = {&gc.textAngle, &gc.textPower};
        for (int i = 0; i < 2; ++i) {
            const std::string row = i == 0 ? "Angle" : "Power";
            GameObject& r =
                kit.Ui(row.c_str(), panel, Vec2(0.5f, 1), Vec2(0, -6 - 36.0f * float(i)), Vec2(120, 36), Vec2(0.5f, 1));
            GameObject& cap = kit.Ui("Caption", r, Vec2(0, 0.5f), Vec2(0, 0), Vec2(54, 36), Vec2(0, 0.5f));
            kit.Label(cap, "Text", names[i], 15, HudKit::kSoftInk, engine::TextAnchor::MiddleLeft);
            GameObject& val =
                kit.Ui(i == 0 ? "TextAngle" : "TextPower", r, Vec2(1, 0.5f), Vec2(0, 0), Vec2(70, 36), Vec2(1, 0.5f));
            *targets[i] = &kit.Label(val, "Text", "0.0", 24, i == 0 ? HudKit::kWhite : HudKit::kGold,
                                     engine::TextAnchor::MiddleRight, true);
        }
        panel.SetActive(false);
    }

    void ShopButton(GameObject& safe) {
        GameObject& go =
            kit.Ui("ButtonShop", safe, Vec2(1, 1), Vec2(-14 - 31, -14 - 62 - 14 - 31), Vec2(62), Vec2(0.5f));
        auto& img = go.AddComponent<engine::Image>();
        img.sprite = HudArt::Disc();
        img.color = HudKit::kGlass;
        auto& b = go.AddComponent<engine::Button>();
        b.transition = engine::Selectable::Transition::Scale;
        GameObject& icon = kit.Ui("Icon", go, Vec2(0.5f), Vec2(0, 4), Vec2(40, 27));
        auto& ic = icon.AddComponent<engine::Image>();
        ic.sprite = ticket;
        ic.color = HudKit::kGold;
        ic.raycastTarget = false;
        GameObject& cap = kit.Ui("Caption", go, Vec2(0.5f, 0), Vec2(0, 11), Vec2(62, 16));
        kit.Label(cap, "Text", T("SHOP", "ショップ"), jp ? 11 : 13, HudKit::kWhite);
        b.onClick.AddListener([g = &gc] {
            if (g->CheckGameEnd()) g->dialogStore->ShowDialog();
        });
    }

    // Off screen below and to the right of the clear panel until the offer brings them in.
    void ClearPanelOffer(GameObject& clear) {
        auto& video = kit.TextButton(clear, "ButtonVideoReward", Vec2(0.5f), Vec2(0, -640), Vec2(380, 78),
                                     HudKit::kOrange, T("▶  Watch a video  +1", "▶  動画を見て  +1"), 28);
        GameObject& icon = kit.Ui("Icon", video.gameObject(), Vec2(1, 0.5f), Vec2(-46, 0), Vec2(51, 34));
        auto& img = icon.AddComponent<engine::Image>();
        img.sprite = ticket;
        img.color = HudKit::kWhite;
        img.raycastTarget = false;
        Inset(video.gameObject().transform().Find("Label"), 0, 76);
        video.onClick.AddListener([g = &gc] { g->PushedRewardButton(); });
        gc.rectButtonVideoReward = &Rect(video.gameObject());
        gc.rectEndPosButtonVideoReward =
            &Marker("ButtonVideoRewardShown", clear, Vec2(0.5f), Vec2(0, -405), Vec2(0.5f));

        // Parked beyond the right edge however wide the canvas is; 70 units is half its width.
        const DeviceInfo& device = DeviceInfo::Of(w);
        const float parkX = std::max(
            kOffRight, ScreenFit::CanvasHalfWidth(float(device.screenWidth), float(device.screenHeight),
                                                  Vec2(GameHudBuilder::kRefWidth, GameHudBuilder::kRefHeight)) +
                           80.0f);
        GameObject& tickets = kit.Ui("TicketsPanelOnClear", clear, Vec2(0.5f), Vec2(parkX, 330), Vec2(140, 56));
        gc.rectTicketsPanelOnClear = &Rect(tickets);
        gc.buttonTicketsNoPlus = &kit.TicketCounter(tickets, "TicketsOnClear", Vec2(0.5f), Vec2(0), Vec2(140, 56),
                                                    HudKit::kGlass, HudKit::kWhite);
        gc.rectEndPosTicketsPanel = &Marker("TicketsPanelOnClearShown", clear, Vec2(0.5f), Vec2(185, 330), Vec2(0.5f));
    }
};

}  // namespace

void ExtrasHudBuilder::Build(engine::World& w, GameController& gc) {
    GameObject* canvas = w.Find("HUD");
    GameObject* safe = w.Find("HUD/SafeArea");
    KELVARIN_ASSERT(canvas != nullptr && safe != nullptr,
                    "GameHudBuilder, run first, builds the HUD and its safe area");
    const AppManager* app = AppManager::Instance(w);
    Builder b{w, gc, app != nullptr ? app->IsJP() : DeviceInfo::Of(w).isJP, HudKit(w)};
    b.SupportPanel(*safe);
    b.ShopButton(*safe);
    b.TicketPanel(*safe);
    b.RedoPanel(*safe);
    KELVARIN_ASSERT(gc.panelGameClear != nullptr, "GameHudBuilder, run first, wires the clear panel");
    b.ClearPanelOffer(gc.panelGameClear->gameObject());
    gc.dialogStore = &DialogStoreController::Create(w, *canvas, b.jp);
}

}  // namespace game
