#include "game/title/TitleDialogBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/play/HudKit.h"
#include "game/play/PlaySession.h"
#include "game/shell/DialogScript.h"
#include "game/shell/SafeAreaUIFullScreen.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"
#include "game/title/DialogCannotPlayController.h"
#include "game/title/LeaderBoardDialog.h"
#include "game/title/TitleController.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using Anchor = engine::TextAnchor;

const Vec4 kCardColour(0.10f, 0.15f, 0.28f, 0.96f);

struct KeyRow {
    const char* key;
    const char* en;
    const char* ja;
};

// The keys of a desktop player; the arrow keys and A/D hold the rotate buttons.
constexpr KeyRow kKeys[] = {
    {"← →  A D", "Turn the camera", "カメラを回す"},
    {"Space", "Switch the camera view", "カメラの視点を切り替える"},
    {"P", "Pause", "一時停止"},
    {"Enter", "Confirm", "決定"},
    {"Esc", "Pause menu / close a dialog", "ポーズメニュー / 閉じる"},
};

}  // namespace

GameObject& TitleDialogBuilder::DialogCard(GameObject& parent, const char* name, Vec2 size, const char* title) {
    GameObject& panel = engine::CreateStretchedUiObject(w_, name, parent);
    panel.AddComponent<engine::Image>().color = HudKit::kDim;
    panel.AddComponent<SafeAreaUIFullScreen>();
    GameObject& card = kit_.Ui("Card", panel, Vec2(0.5f), Vec2(0, 0), size);
    kit_.Panel(card, kCardColour);
    GameObject& head = kit_.Ui("Header", card, Vec2(0.5f, 1), Vec2(0, -14), Vec2(size.x - 32, 56), Vec2(0.5f, 1));
    kit_.Label(head, "Title", title, 32, HudKit::kGold, Anchor::MiddleLeft, true);
    return card;
}

engine::Button& TitleDialogBuilder::BackButton(GameObject& card, std::function<void()> onClick) {
    auto& back = kit_.TextButton(card, "ButtonClose", Vec2(0.5f, 0), Vec2(0, 54), Vec2(220, 70), HudKit::kCoral,
                                 T("BACK", "もどる"), 30);
    back.onClick.AddListener([w = &w_, onClick = std::move(onClick)] {
        if (SoundManager* sm = SoundManager::Instance(*w)) sm->PlaySE(SEID::ButtonBack);
        onClick();
    });
    return back;
}

void TitleDialogBuilder::CloseButton(GameObject& card, DialogScript& dialog, TitleController& tc,
                                     std::function<void()> before) {
    BackButton(card, [t = &tc, d = &dialog, before = std::move(before)] {
        if (before) before();
        d->CloseDialog();
        d->gameObject().SetActive(false);
        t->BackFromDialog();
    });
}

void TitleDialogBuilder::Help(GameObject& parent, TitleController& tc) {
    GameObject& card = DialogCard(parent, "DialogHelp", Vec2(512, 880), T("HOW TO PLAY", "あそびかた"));
    GameObject& panel = card.transform().parent()->gameObject();
    auto& dialog = panel.AddComponent<DialogScript>();
    tc.dialogHelp = &dialog;

    GameObject& body = kit_.Ui("Body", card, Vec2(0.5f, 1), Vec2(0, -84), Vec2(464, 250), Vec2(0.5f, 1));
    engine::Text& text =
        kit_.Label(body, "TextHelp",
                   T("Turn the camera with the arrow buttons to aim.\n"
                     "Drag back from the ball and let go to putt: the longer the drag, the harder the shot.\n"
                     "Sink the ball within the stroke limit. Fewer strokes win more stars, up to three.\n"
                     "A ticket takes back a shot. Stars, treasure chests and holes in one win new balls.",
                     "矢印ボタンでカメラを回して ねらいを決めます。\n"
                     "ボールから後ろに引いて はなすと打てます。長く引くほど強く打ちます。\n"
                     "打数制限の内にカップインでクリア。少ない打数ほど星が増えます(最大3つ)。\n"
                     "チケットで1打やり直せます。星と宝箱とホールインワンで新しいボールが手に入ります。"),
                   19, HudKit::kWhite, Anchor::UpperLeft);
    text.wrap = true;
    text.lineSpacing = 1.15f;

    GameObject& keysHead = kit_.Ui("KeysHeader", card, Vec2(0.5f, 1), Vec2(0, -352), Vec2(464, 40), Vec2(0.5f, 1));
    kit_.Label(keysHead, "Text", T("KEYS", "キー操作"), 26, HudKit::kGold, Anchor::MiddleLeft, true);
    GameObject& keys = kit_.Ui("Keys", card, Vec2(0.5f, 1), Vec2(0, -402), Vec2(464, 290), Vec2(0.5f, 1));
    float y = 0;
    for (const KeyRow& k : kKeys) {
        GameObject& row = kit_.Ui("KeyRow", keys, Vec2(0.5f, 1), Vec2(0, y), Vec2(464, 50), Vec2(0.5f, 1));
        GameObject& cap = kit_.Ui("Key", row, Vec2(0, 0.5f), Vec2(0, 0), Vec2(132, 42), Vec2(0, 0.5f));
        kit_.Panel(cap, HudKit::kCard);
        kit_.Label(cap, "Text", k.key, 19, HudKit::kInk);
        GameObject& what = kit_.Ui("What", row, Vec2(1, 0.5f), Vec2(0, 0), Vec2(316, 50), Vec2(1, 0.5f));
        kit_.Label(what, "Text", T(k.en, k.ja), 19, HudKit::kWhite, Anchor::MiddleLeft);
        y -= 56;
    }

    CloseButton(card, dialog, tc);
    panel.SetActive(false);
}

void TitleDialogBuilder::LeaderBoard(GameObject& parent, TitleController& tc) {
    GameObject& card = DialogCard(parent, "DialogLeaderBoard", Vec2(480, 420), T("RANKING", "ランキング"));
    GameObject& panel = card.transform().parent()->gameObject();
    auto& lb = panel.AddComponent<LeaderBoardDialog>();
    tc.lbDialog = &lb;
    GameObject& body = kit_.Ui("Offline", card, Vec2(0.5f, 1), Vec2(0, -100), Vec2(420, 150), Vec2(0.5f, 1));
    lb.textOffline = &kit_.Label(body, "TextOffline", LeaderBoardDialog::OfflineText(jp_), 22, HudKit::kWhite);
    lb.textOffline->wrap = true;
    BackButton(card, [d = &lb] { d->HideDialog(); });
    panel.SetActive(false);
}

void TitleDialogBuilder::CannotPlay(GameObject& parent, TitleController& tc) {
    GameObject& card = DialogCard(parent, "DialogCannotPlay", Vec2(480, 580), T("CANNOT PLAY", "プレイできません"));
    GameObject& panel = card.transform().parent()->gameObject();
    auto& dialog = panel.AddComponent<DialogCannotPlayController>();
    dialog.canvasGroup = &kit_.Group(panel, 0);
    dialog.nonPersonalInfoURL = PlaySession::Of(w_).privacyNonPersonalAdsURL;
    tc.dialogCannotPlay = &dialog;
    // The backdrop fades while the card pops up from 0.6 with a slight overshoot, and
    // both go the other way on hiding; the dialog leaves when the hide clip ends.
    auto& anim = panel.AddComponent<engine::Animator>();
    anim.useUnscaledTime = true;
    using engine::AnimatedProperty;
    using engine::AnimationClip;
    using engine::AnimationTrack;
    anim.AddClip(AnimationClip{DialogCannotPlayController::kIdleState,
                               {AnimationTrack{"", AnimatedProperty::GroupAlpha, {{0, 0}}},
                                AnimationTrack{"Card", AnimatedProperty::Scale, {{0, 0.6f}}}},
                               false,
                               {}});
    anim.AddClip(AnimationClip{
        "Show",
        {AnimationTrack{"", AnimatedProperty::GroupAlpha, {{0, 0}, {0.2f, 1}}, engine::Ease::OutQuad},
         AnimationTrack{
             "Card", AnimatedProperty::Scale, {{0, 0.6f}, {0.18f, 1.06f}, {0.25f, 1}}, engine::Ease::OutQuad}},
        false,
        {}});
    anim.AddClip(
        AnimationClip{"Hide",
                      {AnimationTrack{"", AnimatedProperty::GroupAlpha, {{0, 1}, {0.2f, 0}}, engine::Ease::InQuad},
                       AnimationTrack{"Card", AnimatedProperty::Scale, {{0, 1}, {0.2f, 0.7f}}, engine::Ease::InQuad}},
                      false,
                      [d = &dialog] { d->OnHideAnimationEnd(); }});
    anim.AddTrigger(DialogCannotPlayController::kShowTrigger, "Show");
    anim.AddTrigger(DialogCannotPlayController::kHideTrigger, "Hide");
    dialog.animator = &anim;
    GameObject& body = kit_.Ui("Message", card, Vec2(0.5f, 1), Vec2(0, -90), Vec2(420, 170), Vec2(0.5f, 1));
    kit_.Label(body, "TextMessage",
               T("Adverts keep this game free. To play, please allow ads in the consent form.",
                 "このゲームは広告で無料で遊べます。プレイするには同意フォームで広告を許可してください。"),
               22, HudKit::kWhite)
        .wrap = true;
    auto& info =
        kit_.TextButton(card, "ButtonNonPersonalInfo", Vec2(0.5f, 0), Vec2(0, 236), Vec2(360, 60), HudKit::kBlue,
                        T("About non-personalised ads", "パーソナライズされない広告について"), 20);
    info.onClick.AddListener([d = &dialog] { d->OnClickNonPersonalInfo(); });
    auto& consent = kit_.TextButton(card, "ButtonAdsConsent", Vec2(0.5f, 0), Vec2(0, 150), Vec2(300, 70),
                                    HudKit::kGreen, T("CONSENT FORM", "同意フォーム"), 26);
    consent.onClick.AddListener([d = &dialog] { d->OnClickAdsConsent(); });
    auto& close = kit_.TextButton(card, "ButtonClose", Vec2(0.5f, 0), Vec2(0, 54), Vec2(220, 70), HudKit::kCoral,
                                  T("CLOSE", "閉じる"), 30);
    close.onClick.AddListener([d = &dialog, t = &tc] {
        d->PushedCloseButton();
        t->BackFromDialog();
    });
    panel.SetActive(false);
}

}  // namespace game
