/*
 * Loads and shows ranking pages in one cycle: ShowDialog, Start and the tabs lead to SetList,
 * which empties the list and sends a numbered request, and CallbackGetRankList builds the rows
 * from the answer and turns the tabs on again. The two halves share yourScore, which is negative
 * for the top page, and listRequest_, which tells a current answer from a stale one. Editing the
 * name runs beside this, guarded by editingName_, and its answer updates the player data before it
 * touches the screen. Callbacks that use the dialog test their copy of alive_ first.
 */
#include "game/title/LeaderBoardDialog.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/online/MyWebRequest.h"
#include "game/player/Data.h"
#include "game/player/WebRequestData.h"
#include "game/shell/AppManager.h"
#include "game/shell/DialogScript.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"
#include "game/title/LBRow.h"
#include "game/title/LeaderBoardPage.h"
#include "game/title/TitleController.h"

namespace game {

namespace {

constexpr const char* kLog = "LeaderBoardDialog";

// Unicode White_Space, so a name of full-width spaces from a Japanese keyboard counts as blank.
bool IsSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// An empty string counts as blank, since all_of holds for an empty range. Text that is not UTF-8
// does not, so it is treated as a typed name.
bool IsBlank(const std::string& s) {
    const std::optional<std::u32string> cps = engine::Utf8::Decode(s);
    if (!cps) return false;
    return std::all_of(cps->begin(), cps->end(), IsSpace);
}

// The first `n` characters (code points) of `s`; `s` itself when it is not UTF-8.
std::string FirstCharacters(const std::string& s, size_t n) {
    const std::optional<std::u32string> cps = engine::Utf8::Decode(s);
    if (!cps || cps->size() <= n) return s;
    std::string out;
    for (size_t i = 0; i < n; ++i) engine::Utf8::Append(out, (*cps)[i]);
    return out;
}

// The whole text must be a number that fits an int: "123" gives 123, while "", "12a" and an
// overflowing number give 0.
int UserIdNumber(const std::string& userID) {
    int id = 0;
    const auto [end, ec] = std::from_chars(userID.data(), userID.data() + userID.size(), id);
    if (ec != std::errc() || end != userID.data() + userID.size()) return 0;
    return id;
}

void PlaySE(const engine::World& w, SEID id) {
    if (SoundManager* sm = SoundManager::Instance(w)) sm->PlaySE(id);
}

MyWebRequest* Web(const engine::World& w) {
    AppManager* app = AppManager::Instance(w);
    return app != nullptr ? app->WebRequest : nullptr;
}

// Rows per Up/Down press.
constexpr float kKeyRows = 1;

}  // namespace

const char* LeaderBoardDialog::ConnectingText(bool isJP) { return isJP ? "接続中…" : "Connecting…"; }

const char* LeaderBoardDialog::ErrorText(bool isJP) {
    return isJP ? "ランキングを読み込めませんでした。\n閉じてから もう一度開いてください。"
                : "The ranking could not be loaded.\nClose this and open it again to retry.";
}

const char* LeaderBoardDialog::EmptyText(bool isJP) {
    return isJP ? "まだ誰もランキングにいません。" : "Nobody is on the ranking yet.";
}

const char* LeaderBoardDialog::NoteText(bool isJP) {
    return isJP ? "名前を入力して Enter で決定(表示は16文字まで)。\n空欄にすると自動の名前に戻ります。"
                : "Type a name and press Enter (16 characters are shown).\nLeave it blank for the automatic name.";
}

Data* LeaderBoardDialog::data() const {
    AppManager* app = AppManager::Instance(world());
    return app != nullptr ? app->Data : nullptr;
}

// Without player data or with an id that is not a number, the id falls back to 0 and the name is
// "User-000000".
std::string LeaderBoardDialog::GeneratedName() const {
    const Data* d = data();
    return LBRow::DummyUserName(d != nullptr ? UserIdNumber(d->userID()) : 0);
}

void LeaderBoardDialog::ShowDialog(TitleController& title) {
    titleCtrl = &title;
    // Read before the panel is activated, because Start sets isStarted; read afterwards it could
    // be true on the first opening too, and the page would be requested twice.
    const bool wasStarted = isStarted;
    if (dialog != nullptr) {
        dialog->OpenDialog();
    } else {
        gameObject().SetActive(true);
    }
    // The first activation starts the dialog, and Start loads the page.
    if (wasStarted) SetList(-1);
}

void LeaderBoardDialog::Start() {
    isStarted = true;
    // A panel that starts without ShowDialog having been called has no title to return to, so it
    // switches itself off and asks the server nothing.
    if (titleCtrl == nullptr) {
        gameObject().SetActive(false);
        return;
    }
    SetList(-1);
}

void LeaderBoardDialog::HideDialog() {
    ++listRequest_;  // an answer still on its way belongs to this opening only
    // The coroutine holds a pointer to a row and moves the content, so it must not run on after
    // the dialog is closed.
    if (scrolling_.IsValid()) StopCoroutine(scrolling_);
    if (dialog != nullptr) {
        dialog->CloseDialog();
    } else {
        gameObject().SetActive(false);
    }
    if (titleCtrl == nullptr) return;
    const Data* d = data();
    // The title's rank line is refreshed only when a rank is known; the way back to the title is
    // taken in either case.
    if (d != nullptr && d->currentRank > 0) titleCtrl->SetRankText();
    titleCtrl->BackFromDialog();
}

// Callbacks hold their own share of this flag, so they can still read it when the dialog's members
// are gone.
void LeaderBoardDialog::OnDestroy() { *alive_ = false; }

void LeaderBoardDialog::OnClickTopRanking() {
    PlaySE(world(), SEID::ButtonOn);
    SetList(0);
}

void LeaderBoardDialog::OnClickYourRankPage() {
    PlaySE(world(), SEID::ButtonOn);
    SetList(-1);
}

void LeaderBoardDialog::ShowYourName() {
    const Data* d = data();
    const std::string name = d != nullptr && !d->sLBName().empty() ? d->sLBName() : GeneratedName();
    textYourName->text = name;
    inputName->SetText(name);
    // Cleared before the editor is hidden, so the end-of-edit report that hiding causes returns
    // early in OnYourNameEndEdit and sends nothing.
    editingName_ = false;
    inputName->gameObject().SetActive(false);
    objNote->SetActive(false);
    textYourName->gameObject().SetActive(true);
}

void LeaderBoardDialog::ClearRows() {
    // Stopped before the rows are destroyed, since ScrollToYourRow would otherwise wake up with a
    // pointer to a row that is gone.
    if (scrolling_.IsValid()) StopCoroutine(scrolling_);
    scrolling_ = {};
    // Inactive at once, so the layout never counts a row whose destruction waits for the frame's end.
    for (int i = tfContent->childCount(); i-- > 0;) {
        engine::GameObject& row = tfContent->GetChild(i)->gameObject();
        row.SetActive(false);
        world().Destroy(row);
    }
    rows_.clear();
    yourRow_ = -1;
    rectContent->anchoredPosition.y = 0;
    if (scrollRect != nullptr) scrollRect->StopMovement();
}

void LeaderBoardDialog::SetTabs(bool interactable) {
    btnTopRanking->interactable = interactable;
    btnYourRankPage->interactable = interactable;
}

void LeaderBoardDialog::SetList(int page) {
    ShowYourName();
    ClearRows();
    objConnecting->SetActive(true);
    objError->SetActive(false);
    if (objEmpty != nullptr) objEmpty->SetActive(false);
    // The tabs stay off until CallbackGetRankList has filled the list, so a tab press cannot start
    // a second page while one is loading.
    SetTabs(false);
    imgBorderTopRanking->color = colorSelectOff;
    imgBorderYourRank->color = colorSelectOff;

    Data* d = data();
    MyWebRequest* web = Web(world());
    if (page == -1) {
        yourScore = d != nullptr ? d->scoreForRanking() : 0;
        // A score of 0 was never prepared (no clear yet), so there is nothing to re-send.
        if (d != nullptr && web != nullptr && !d->isSentScoreForRanking() && yourScore > 0 && !d->userID().empty()) {
            // The callback captures only the player data, not the dialog, so the confirmation is
            // recorded even if the dialog has closed by then.
            web->SendScore(d->userID(), yourScore, [d](const WebRequestData* r) { d->CallbackSendScore(r); });
        }
    } else {
        // The negative score marks the top page; CallbackGetRankList later reads the sign to
        // choose which tab border to light.
        yourScore = -1;
    }
    if (web == nullptr) {
        engine::Log::Line(kLog, "no request layer; the ranking cannot be loaded");
        // Takes the same path as a failed request: the connecting notice goes, the error notice
        // appears and the tabs stay off.
        CallbackGetRankList(nullptr);
        return;
    }
    // Each request gets its own number. If the first opening sends 1, closing raises the counter
    // to 2 and reopening sends 3, so a late answer to 1 no longer matches and is dropped.
    const int ticket = ++listRequest_;
    web->GetRankList(page, d != nullptr ? d->PageLimit : 100, yourScore,
                     [this, alive = alive_, ticket](const WebRequestData* answer) {
                         // The flag has to be tested first, because listRequest_ is itself a
                         // member of the dialog.
                         if (!*alive || ticket != listRequest_) return;
                         CallbackGetRankList(answer);
                     });
}

void LeaderBoardDialog::CallbackGetRankList(const WebRequestData* answer) {
    objConnecting->SetActive(false);
    if (answer == nullptr || answer->errcd != 0) {
        engine::Log::Line(kLog, "the ranking page failed: ", answer == nullptr ? "no answer" : "errcd ",
                          answer == nullptr ? 0 : answer->errcd);
        objError->SetActive(true);
        return;
    }
    Data* d = data();
    // Clamped before the cast, as a negative limit would turn into a huge size_t and let every row
    // through.
    const size_t limit = static_cast<size_t>(std::max(0, d != nullptr ? d->PageLimit : 100));
    LeaderBoardPage page = LeaderBoardPage::Read(*answer, yourScore, d != nullptr ? d->userID() : "", limit);
    if (!page.problems.empty()) engine::Log::Line(kLog, "page answer kept what was consistent: ", page.problems);
    if (!page.isTopPage && d != nullptr) {
        // Only a positive rank from the page around the player is remembered, so an answer without
        // one keeps the rank known before. HideDialog uses the value for the title's rank line.
        if (answer->userrank > 0) {
            d->currentRank = answer->userrank;
            d->currentRankScore = yourScore;
        }
    }
    KELVARIN_ASSERT(rowTemplate != nullptr, "the dialog builder sets the row template");
    rows_.reserve(page.rows.size());
    for (size_t i = 0; i < page.rows.size(); ++i) {
        LBRow& row = rowTemplate(tfContent->gameObject());
        row.SetValues(&page.rows[i]);
        // The row's number is compared as text with the stored id, the same test
        // LeaderBoardPage::Read uses to find yourRow; a stored "007" would not match 7.
        const bool yours = d != nullptr && std::to_string(page.rows[i].userid) == d->userID();
        row.SetColor(yours ? colorYourRow : colorOtherRow);
        rows_.push_back(&row);
    }
    yourRow_ = page.yourRow;
    if (objEmpty != nullptr) objEmpty->SetActive(rows_.empty());
    if (yourRow_ >= 0) scrolling_ = StartCoroutine(ScrollToYourRow(rows_[size_t(yourRow_)]));
    const bool top = yourScore < 0;
    imgBorderTopRanking->color = top ? colorSelected : colorSelectOff;
    imgBorderYourRank->color = top ? colorSelectOff : colorSelected;
    SetTabs(true);
}

// The layout gives the rows their places when the list is next drawn, so the scroll
// waits for the content to have a height (at most 100 frames).
engine::Coroutine LeaderBoardDialog::ScrollToYourRow(LBRow* row) {
    co_await engine::NextFrame();
    for (int frames = 0; rectContent->rect().height < 0.1f && frames < 100; ++frames) co_await engine::NextFrame();
    const auto* rt = row->gameObject().GetComponent<engine::RectTransform>();
    // The offset is how far the content is scrolled down. A row 40 high at y -620 in a view of 400
    // gives 620 - 400 + 80 = 300, so the view covers 300 to 700 and the row sits near its lower
    // edge with some room beneath.
    const float fPosY = -rt->anchoredPosition.y - rectScrollView->rect().height + 2 * rt->rect().height;
    engine::Log::Line(kLog, "fPosY:", fPosY);
    rectContent->anchoredPosition.y = fPosY;
    if (scrollRect != nullptr) scrollRect->StopMovement();
    // Emptied at the end so that ClearRows and HideDialog do not try to stop a coroutine that has
    // finished.
    scrolling_ = {};
}

std::vector<LBRow*> LeaderBoardDialog::Rows() const { return rows_; }

void LeaderBoardDialog::OnClickYourNameForEdit() {
    PlaySE(world(), SEID::ButtonOn);
    // Kept so that the end of the edit can tell whether anything was changed.
    tmpPrevEditName = inputName->text();
    editingName_ = true;
    textYourName->gameObject().SetActive(false);
    inputName->gameObject().SetActive(true);
    inputName->ActivateInputField();
    objNote->SetActive(true);
}

void LeaderBoardDialog::OnYourNameEndEdit(const std::string& s) {
    // Hiding the editor ends its edit once more; that second report has nothing new. An
    // edit that ends because the dialog closes keeps what was typed, as a tap elsewhere does.
    if (!editingName_) return;
    editingName_ = false;
    inputName->gameObject().SetActive(false);
    objNote->SetActive(false);
    textYourName->gameObject().SetActive(true);
    // With no name chosen the editor opens holding the generated one, so this also keeps an
    // untouched generated name from being stored as a chosen one.
    if (s == tmpPrevEditName) return;
    Data* d = data();
    std::string sent;
    if (IsBlank(s)) {
        textYourName->text = GeneratedName();
        inputName->SetText(textYourName->text);
    } else {
        textYourName->text = FirstCharacters(s, kShownNameLength);
        // The full text is sent although only the first 16 characters are displayed; for a blank
        // name `sent` stays empty, which means no name.
        sent = s;
    }
    MyWebRequest* web = Web(world());
    if (d == nullptr || web == nullptr) {
        engine::Log::Line(kLog, "no request layer; the name is not sent");
        return;
    }
    web->EntryLBName(d->userID(), sent, [this, d, alive = alive_](const WebRequestData* answer) {
        if (answer == nullptr) {
            engine::Log::Line(kLog, "the name was not stored: no answer");
            return;
        }
        // The player data is updated and saved before alive_ is tested, so a stored name is kept
        // even when the dialog went away in the meantime. Everything after that test touches the
        // screen.
        d->CallbackUpdateLBName(answer);
        if (answer->errcd != 0) return;
        d->SaveDisk();
        if (!*alive) return;
        ShowNameInRows(d->sLBName());
        // A page loaded while the answer was on its way showed the name stored before it.
        if (!editingName_) {
            textYourName->text =
                d->sLBName().empty() ? GeneratedName() : FirstCharacters(d->sLBName(), kShownNameLength);
            inputName->SetText(d->sLBName().empty() ? GeneratedName() : d->sLBName());
        }
    });
}

// The list shows the stored name at once instead of waiting for the next page.
void LeaderBoardDialog::ShowNameInRows(const std::string& name) {
    const Data* d = data();
    if (d == nullptr) return;
    for (LBRow* row : rows_) {
        if (!row->lbdata || std::to_string(row->lbdata->userid) != d->userID()) continue;
        // The values are changed in a copy and handed back through SetValues, because that call
        // also redraws the row. An empty name makes the row show its generated one.
        LBData values = *row->lbdata;
        values.username = name;
        row->SetValues(&values);
    }
}

void LeaderBoardDialog::ScrollBy(float dy) {
    // Content shorter than the view gives 0, which pins the list to its top. Content of 4000 in a
    // view of 400 can scroll from 0 to 3600.
    const float maxY = std::max(0.0f, rectContent->rect().height - rectScrollView->rect().height);
    rectContent->anchoredPosition.y = std::clamp(rectContent->anchoredPosition.y + dy, 0.0f, maxY);
    if (scrollRect != nullptr) scrollRect->StopMovement();
}

// Up/Down move a row, the Page keys a view less one row, Home and End to the ends;
// not while the name editor has the keyboard.
void LeaderBoardDialog::Update() {
    const auto* input = world().GetSystem<engine::Input>();
    if (input == nullptr || isEditingName() || rows_.empty()) return;
    if (dialog != nullptr && !dialog->isOpened) return;
    using engine::Key;
    const float row = rows_.front()->gameObject().GetComponent<engine::RectTransform>()->rect().height * kKeyRows;
    // One row stays visible across a page step: rows of 40 in a view of 400 move by 360. A view
    // lower than two rows still moves by a whole row.
    const float view = std::max(row, rectScrollView->rect().height - row);
    if (input->GetKeyDown(Key::Down)) ScrollBy(row);
    if (input->GetKeyDown(Key::Up)) ScrollBy(-row);
    if (input->GetKeyDown(Key::PageDown)) ScrollBy(view);
    if (input->GetKeyDown(Key::PageUp)) ScrollBy(-view);
    // A step of the full content height overshoots on purpose; the clamp in ScrollBy stops it at
    // the end, and likewise for Home.
    if (input->GetKeyDown(Key::End)) ScrollBy(rectContent->rect().height);
    if (input->GetKeyDown(Key::Home)) ScrollBy(-rectContent->rect().height);
}

}  // namespace game
