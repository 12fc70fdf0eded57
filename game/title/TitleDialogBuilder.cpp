/*
 * Builds each dialog as a tree of UI objects: DialogCard makes the dimmed panel with a card inside
 * and returns the card, and callers climb to the card's parent to attach the dialog component.
 * Help, LeaderBoard and CannotPlay then fill the card, hand the dialog to the title controller and
 * leave the panel inactive. Button listeners hold pointers to the world, the controller or a
 * dialog component and not to the builder, which may therefore be short-lived. The help is
 * switched off by its button at once, while the other two run closing clips whose end callbacks
 * finish the job.
 */
#include "game/title/TitleDialogBuilder.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/play/HudKit.h"
#include "game/play/PlaySession.h"
#include "game/shell/DialogAnimations.h"
#include "game/shell/DialogScript.h"
#include "game/shell/SafeAreaUIFullScreen.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"
#include "game/title/DialogCannotPlayController.h"
#include "game/title/LBRow.h"
#include "game/title/LeaderBoardDialog.h"
#include "game/title/TitleController.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using Anchor = engine::TextAnchor;

// The level select builds its own card in TitleScene.cpp with these same four numbers, so a change
// here has to be repeated there to keep the cards alike.
const Vec4 kCardColour(0.10f, 0.15f, 0.28f, 0.96f);

// One line of the help's key table. The key cap reads the same in both languages; T picks between
// `en` and `ja` when the row is built.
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

// Callers reach the panel through card.transform().parent(), so the card has to stay a direct
// child of the panel. The panel also carries the dim colour and the full-screen fitting, while the
// card keeps its fixed size in the centre.
GameObject& TitleDialogBuilder::DialogCard(GameObject& parent, const char* name, Vec2 size, const char* title) {
    GameObject& panel = engine::CreateStretchedUiObject(w_, name, parent);
    panel.AddComponent<engine::Image>().color = HudKit::kDim;
    panel.AddComponent<SafeAreaUIFullScreen>();
    // The scale tracks of the leaderboard and cannot-play clips address this object by the name
    // "Card", so renaming it would leave them without their target.
    GameObject& card = kit_.Ui("Card", panel, Vec2(0.5f), Vec2(0, 0), size);
    kit_.Panel(card, kCardColour);
    // The header keeps 16 units free on each side (a card 512 wide gets a header of 480) and
    // covers 14 to 70 below the card's top, so content has to start lower than that; the help's
    // text starts at 84.
    GameObject& head = kit_.Ui("Header", card, Vec2(0.5f, 1), Vec2(0, -14), Vec2(size.x - 32, 56), Vec2(0.5f, 1));
    kit_.Label(head, "Title", title, 32, HudKit::kGold, Anchor::MiddleLeft, true);
    return card;
}

// Only plays the sound and runs `onClick`; closing the dialog is left to the callback, because the
// dialogs close in different ways.
engine::Button& TitleDialogBuilder::BackButton(GameObject& card, std::function<void()> onClick) {
    auto& back = kit_.TextButton(card, "ButtonClose", Vec2(0.5f, 0), Vec2(0, 54), Vec2(220, 70), HudKit::kCoral,
                                 T("BACK", "もどる"), 30);
    // The listener takes the world's address and its own copy of the callback instead of `this`,
    // since it is called long after the builder has gone. The sound is skipped when the world has
    // no SoundManager, but `onClick` still runs.
    back.onClick.AddListener([w = &w_, onClick = std::move(onClick)] {
        if (SoundManager* sm = SoundManager::Instance(*w)) sm->PlaySE(SEID::ButtonBack);
        onClick();
    });
    return back;
}

// Order matters: `before` runs while the dialog is still open, then the dialog is closed, its
// panel is switched off, and last the controller brings the title back. The panel goes in the same
// tap, so this button suits dialogs without a closing clip.
void TitleDialogBuilder::CloseButton(GameObject& card, DialogScript& dialog, TitleController& tc,
                                     std::function<void()> before) {
    BackButton(card, [t = &tc, d = &dialog, before = std::move(before)] {
        if (before) before();
        d->CloseDialog();
        d->gameObject().SetActive(false);
        t->BackFromDialog();
    });
}

// The card is filled from the top down at fixed offsets: text from 84 to 334, the key heading from
// 352 to 392 and the key table from 402 to 692. A longer text needs the lower blocks moved by
// hand, as nothing here flows.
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
    // Rows hang from the table's top, 56 apart: 0, -56, -112, -168, -224. The fifth ends at -274,
    // inside the 290 high table; a sixth would reach -330 and run out of it.
    float y = 0;
    for (const KeyRow& k : kKeys) {
        GameObject& row = kit_.Ui("KeyRow", keys, Vec2(0.5f, 1), Vec2(0, y), Vec2(464, 50), Vec2(0.5f, 1));
        // The cap takes 132 units from the left and the description 316 from the right, which
        // leaves 16 between them in a row of 464.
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

namespace {

// The leaderboard's sizes, canvas units: one row of the list and the list's view.
const Vec2 kRowSize(456, 46);
// Negative because offsets run down from the card's top edge. The list covers 292 to 762 of the
// 880 high card, which leaves 118 at the foot for the back button.
constexpr float kListTop = -292;
constexpr float kListHeight = 470;
const Vec4 kRowPlate(1, 1, 1, 0.07f);
// Fully transparent, so the border of the tab that is not selected is still there but can't be
// seen.
const Vec4 kTabOff(0, 0, 0, 0);

// One row of the list: the rank, the name (shrunk to fit a long one) and the score.
LBRow& MakeLeaderBoardRow(HudKit& kit, GameObject& content) {
    // Columns inside the 456 wide row: rank 6 to 82, name 90 to 326, score 328 to 444. The column
    // heads in LeaderBoard repeat these offsets and widths, so change both together.
    GameObject& go = kit.Ui("LBRow", content, Vec2(0.5f, 1), Vec2(0), kRowSize, Vec2(0.5f, 1));
    kit.Panel(go, kRowPlate);
    auto& row = go.AddComponent<LBRow>();
    GameObject& rank = kit.Ui("Rank", go, Vec2(0, 0.5f), Vec2(6, 0), Vec2(76, 40), Vec2(0, 0.5f));
    row.textRank = &kit.Label(rank, "TextRank", "", 21, HudKit::kWhite, Anchor::MiddleCenter, true);
    GameObject& name = kit.Ui("Name", go, Vec2(0, 0.5f), Vec2(90, 0), Vec2(236, 40), Vec2(0, 0.5f));
    row.textName = &kit.Label(name, "TextName", "", 20, HudKit::kWhite, Anchor::MiddleLeft);
    row.textName->resizeTextForBestFit = true;
    row.textName->resizeTextMinSize = 11;
    row.textName->resizeTextMaxSize = 20;
    GameObject& score = kit.Ui("Score", go, Vec2(1, 0.5f), Vec2(-12, 0), Vec2(116, 40), Vec2(1, 0.5f));
    row.textScore = &kit.Label(score, "TextScore", "", 20, HudKit::kWhite, Anchor::MiddleRight);
    return row;
}

}  // namespace

// The panel carries three components that work together: LeaderBoardDialog for the content,
// DialogScript for the open state and the Animator for the clips. Everything the content needs,
// from tabs and name editor to list and notices, is built once here and passed over as pointers;
// rows come later through rowTemplate.
void TitleDialogBuilder::LeaderBoard(GameObject& parent, TitleController& tc) {
    GameObject& card = DialogCard(parent, "DialogLeaderBoard", Vec2(512, 880), T("RANKING", "ランキング"));
    GameObject& panel = card.transform().parent()->gameObject();
    auto& lb = panel.AddComponent<LeaderBoardDialog>();
    tc.lbDialog = &lb;

    // The backdrop fades while the card pops up, as the game's dialogs do; the panel
    // leaves when the closing clip ends, unless it was opened again meanwhile.
    kit_.Group(panel, 0);
    auto& anim = panel.AddComponent<engine::Animator>();
    // Keeps the clips at real speed whatever the game's time scale is, so a paused or slowed world
    // can't freeze the dialog half open.
    anim.useUnscaledTime = true;
    auto& dialog = panel.AddComponent<DialogScript>();
    dialog.dialogAnimator = &anim;
    lb.dialog = &dialog;
    {
        using engine::AnimatedProperty;
        using engine::AnimationClip;
        using engine::AnimationTrack;
        // Key times are shares of these two durations, so the shape of the motion survives a
        // change of length. With an opening of 0.25 s, for example, the fade would end at 0.15 s,
        // the overshoot to 1.06 would come at 0.175 s and the card would rest at 1 at 0.25 s.
        constexpr float o = DialogAnimations::kOpenSeconds;
        constexpr float c = DialogAnimations::kCloseSeconds;
        anim.AddClip(AnimationClip{
            "DialogOpen",
            {AnimationTrack{"", AnimatedProperty::GroupAlpha, {{0, 0}, {o * 0.6f, 1}}, engine::Ease::OutQuad},
             AnimationTrack{
                 "Card", AnimatedProperty::Scale, {{0, 0.6f}, {o * 0.7f, 1.06f}, {o, 1}}, engine::Ease::OutQuad}},
            false,
            {}});
        anim.AddClip(AnimationClip{
            "DialogClose",
            {AnimationTrack{"", AnimatedProperty::GroupAlpha, {{0, 1}, {c, 0}}, engine::Ease::InQuad},
             AnimationTrack{
                 "Card", AnimatedProperty::Scale, {{0, 1}, {c * 0.3f, 1.04f}, {c, 0.7f}}, engine::Ease::InQuad}},
            false,
            [d = &dialog] {
                if (!d->isOpened) d->gameObject().SetActive(false);
            }});
        // Ties both clips to one flag by name, so these two strings have to match the names given
        // to AddClip above.
        anim.AddBool("flagOpen", "DialogOpen", "DialogClose");
    }

    // The two tabs, each in a border that shows which page is on screen.
    auto tab = [&](const char* name, float x, const char* label, engine::Image*& border) -> engine::Button& {
        // The frame is 234 by 68 and the button centred in it 222 by 56, which leaves a rim of 6
        // units for the border colour. Centred at -119 and 119, the two frames stand 4 units
        // apart.
        GameObject& frame = kit_.Ui(name, card, Vec2(0.5f, 1), Vec2(x, -78), Vec2(234, 68), Vec2(0.5f, 1));
        border = &kit_.Panel(frame, kTabOff);
        return kit_.TextButton(frame, "Button", Vec2(0.5f), Vec2(0), Vec2(222, 56), HudKit::kBlue, label, 22);
    };
    lb.btnTopRanking = &tab("TabTopRanking", -119, T("TOP RANKING", "トップランキング"), lb.imgBorderTopRanking);
    lb.btnTopRanking->onClick.AddListener([d = &lb] { d->OnClickTopRanking(); });
    lb.btnYourRankPage = &tab("TabYourRank", 119, T("YOUR RANK", "あなたの順位"), lb.imgBorderYourRank);
    lb.btnYourRankPage->onClick.AddListener([d = &lb] { d->OnClickYourRankPage(); });
    lb.colorSelected = HudKit::kGold;
    lb.colorSelectOff = kTabOff;
    lb.colorYourRow = HudKit::kGold;
    lb.colorOtherRow = HudKit::kWhite;

    // The player's name: a tap on it opens the editor in its place, with the note below.
    GameObject& nameRow = kit_.Ui("YourName", card, Vec2(0.5f, 1), Vec2(0, -158), Vec2(456, 52), Vec2(0.5f, 1));
    GameObject& caption = kit_.Ui("Caption", nameRow, Vec2(0, 0.5f), Vec2(0, 0), Vec2(140, 48), Vec2(0, 0.5f));
    kit_.Label(caption, "Text", T("Your name", "あなたの名前"), 19, HudKit::kSoftInk, Anchor::MiddleLeft);
    GameObject& nameButton =
        kit_.Ui("ButtonYourName", nameRow, Vec2(1, 0.5f), Vec2(0, 0), Vec2(308, 50), Vec2(1, 0.5f));
    kit_.Panel(nameButton, HudKit::kGlass);
    auto& tapName = nameButton.AddComponent<engine::Button>();
    tapName.onClick.AddListener([d = &lb] { d->OnClickYourNameForEdit(); });
    GameObject& nameText = kit_.Ui("Name", nameButton, Vec2(0.5f), Vec2(-12, 0), Vec2(264, 44));
    lb.textYourName = &kit_.Label(nameText, "TextYourName", "", 22, HudKit::kGold, Anchor::MiddleLeft);
    lb.textYourName->resizeTextForBestFit = true;
    lb.textYourName->resizeTextMinSize = 12;
    lb.textYourName->resizeTextMaxSize = 22;
    GameObject& pen = kit_.Ui("Edit", nameButton, Vec2(1, 0.5f), Vec2(-8, 0), Vec2(30, 40), Vec2(1, 0.5f));
    kit_.Label(pen, "Text", "✎", 22, HudKit::kSoftInk);
    // Has the same anchor, offset and size as ButtonYourName, so the two have to be changed
    // together for the editor to cover the name exactly.
    GameObject& field = kit_.Ui("InputName", nameRow, Vec2(1, 0.5f), Vec2(0, 0), Vec2(308, 50), Vec2(1, 0.5f));
    kit_.Panel(field, HudKit::kCard);
    // Clips a name longer than the field while it is being typed; unlike the name shown on the
    // button, the editor's text is not shrunk to fit.
    field.AddComponent<engine::RectMask2D>();
    GameObject& fieldTextBox = kit_.Ui("Text", field, Vec2(0.5f), Vec2(0), Vec2(288, 44));
    engine::Text& fieldText = HudKit::TextOn(fieldTextBox, "", 22, HudKit::kInk, Anchor::MiddleLeft);
    auto& input = field.AddComponent<engine::InputField>();
    input.textComponent = &fieldText;
    input.onEndEdit.AddListener([d = &lb](const std::string& s) { d->OnYourNameEndEdit(s); });
    lb.inputName = &input;
    field.SetActive(false);
    GameObject& note = kit_.Ui("Note", card, Vec2(0.5f, 1), Vec2(0, -212), Vec2(456, 44), Vec2(0.5f, 1));
    kit_.Label(note, "TextNote", LeaderBoardDialog::NoteText(jp_), 15, HudKit::kSoftInk).wrap = true;
    lb.objNote = &note;
    note.SetActive(false);

    GameObject& heads = kit_.Ui("Columns", card, Vec2(0.5f, 1), Vec2(0, -258), Vec2(456, 30), Vec2(0.5f, 1));
    GameObject& hRank = kit_.Ui("Rank", heads, Vec2(0, 0.5f), Vec2(6, 0), Vec2(76, 30), Vec2(0, 0.5f));
    kit_.Label(hRank, "Text", T("Rank", "順位"), 16, HudKit::kSoftInk);
    GameObject& hName = kit_.Ui("Name", heads, Vec2(0, 0.5f), Vec2(90, 0), Vec2(236, 30), Vec2(0, 0.5f));
    kit_.Label(hName, "Text", T("Name", "名前"), 16, HudKit::kSoftInk, Anchor::MiddleLeft);
    GameObject& hScore = kit_.Ui("Score", heads, Vec2(1, 0.5f), Vec2(-12, 0), Vec2(116, 30), Vec2(1, 0.5f));
    kit_.Label(hScore, "Text", T("Score", "スコア"), 16, HudKit::kSoftInk, Anchor::MiddleRight);

    // The list: a masked view whose content stacks the rows; it scrolls by drag and wheel.
    GameObject& view = kit_.Ui("ScrollView", card, Vec2(0.5f, 1), Vec2(-8, kListTop), Vec2(kRowSize.x + 8, kListHeight),
                               Vec2(0.5f, 1));
    view.AddComponent<engine::Image>().color = Vec4(0, 0, 0, 0.18f);
    view.AddComponent<engine::RectMask2D>();
    GameObject& content =
        kit_.Ui("Content", view, Vec2(0.5f, 1), Vec2(0), Vec2(kRowSize.x + 8, kListHeight), Vec2(0.5f, 1));
    auto& stack = content.AddComponent<engine::VerticalLayoutGroup>();
    // Four units on each side of a 456 wide row make up the content's width of 464.
    stack.padding = Vec4(4, 4, 4, 4);
    stack.spacing = 4;
    // The content grows with its rows, and that is what gives the view something to scroll. Nine
    // rows need 9 * 46 + 8 * 4 + 8 = 454 units and fit the 470 high view; ten need 504 and scroll.
    stack.fitHeightToContent = true;
    GameObject& barGo = kit_.Ui("Scrollbar", card, Vec2(0.5f, 1), Vec2(kRowSize.x / 2 + 8, kListTop),
                                Vec2(12, kListHeight), Vec2(0.5f, 1));
    kit_.Panel(barGo, Vec4(1, 1, 1, 0.12f));
    GameObject& handle = engine::CreateStretchedUiObject(w_, "Handle", barGo);
    kit_.Panel(handle, HudKit::kSoftInk);
    auto& bar = barGo.AddComponent<engine::Scrollbar>();
    bar.handleRect = handle.GetComponent<engine::RectTransform>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.content = content.GetComponent<engine::RectTransform>();
    scroll.horizontal = false;
    scroll.movementType = engine::ScrollRect::MovementType::Clamped;
    scroll.verticalScrollbar = &bar;
    lb.scrollRect = &scroll;
    lb.rectScrollView = view.GetComponent<engine::RectTransform>();
    lb.rectContent = content.GetComponent<engine::RectTransform>();
    lb.tfContent = &content.transform();
    // The rows outlive this builder (they are made for every page), so they keep their own kit.
    lb.rowTemplate = [kit = std::make_shared<HudKit>(w_)](GameObject& rows) -> LBRow& {
        return MakeLeaderBoardRow(*kit, rows);
    };

    auto notice = [&](const char* name, const char* text) -> GameObject& {
        // The notices share one place, 150 below the list's top, and each starts hidden. The
        // dialog is expected to show one at a time, as two would overlap.
        GameObject& go = kit_.Ui(name, card, Vec2(0.5f, 1), Vec2(0, kListTop - 150), Vec2(440, 130), Vec2(0.5f, 1));
        kit_.Panel(go, HudKit::kGlass);
        GameObject& box = kit_.Ui("Box", go, Vec2(0.5f), Vec2(0), Vec2(410, 120));
        kit_.Label(box, "Text", text, 21, HudKit::kWhite).wrap = true;
        go.SetActive(false);
        return go;
    };
    lb.objConnecting = &notice("Connecting", LeaderBoardDialog::ConnectingText(jp_));
    lb.objError = &notice("Error", LeaderBoardDialog::ErrorText(jp_));
    lb.objEmpty = &notice("Empty", LeaderBoardDialog::EmptyText(jp_));

    // CloseButton would not do here: it switches the panel off at once, which would cut off the
    // closing clip. The clip's end callback deactivates the panel instead.
    BackButton(card, [d = &lb] { d->HideDialog(); });
    panel.SetActive(false);
}

// This dialog has its own controller in place of DialogScript and is driven by two triggers
// instead of an open flag. The group starts at alpha 0, the same value the idle clip holds.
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
    // A single key per track holds the hidden pose: alpha 0 and scale 0.6. Those are also the
    // first keys of "Show", so the dialog starts to open without a jump.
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
    // The last key of both tracks is at 0.2 s; the end callback then tells the controller that the
    // dialog may leave.
    anim.AddClip(
        AnimationClip{"Hide",
                      {AnimationTrack{"", AnimatedProperty::GroupAlpha, {{0, 1}, {0.2f, 0}}, engine::Ease::InQuad},
                       AnimationTrack{"Card", AnimatedProperty::Scale, {{0, 1}, {0.2f, 0.7f}}, engine::Ease::InQuad}},
                      false,
                      [d = &dialog] { d->OnHideAnimationEnd(); }});
    // The trigger names come from the controller's constants, while "Show" and "Hide" have to
    // match the clip names above.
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
    // The title is brought back straight after the close call, without waiting for the hide clip.
    // The panel is not deactivated here, so that the clip can still play.
    close.onClick.AddListener([d = &dialog, t = &tc] {
        d->PushedCloseButton();
        t->BackFromDialog();
    });
    panel.SetActive(false);
}

}  // namespace game
