// The title's leaderboard dialog: two pages of the game server's ranking, the top
// of the list and the page around the player, with the player's own rows coloured
// and scrolled into view, and the player's display name, which a tap turns into a
// text input. Each opening and each tab press asks the server again and rebuilds
// the rows from the row template; while a page loads both tabs are off, and after
// a failed one they stay off until the dialog is opened again. Opening the
// your-rank page also re-sends a ranking score the server has not confirmed.
//
// A component on the dialog's panel in the title scene; the references below are
// set by the title's dialog builder and belong to that scene. Server answers that
// arrive after the dialog was closed, reopened on another page or destroyed with
// the scene change nothing on screen; a name the server stored is kept in the
// player data either way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Data;
class DialogScript;
class LBRow;
class TitleController;
struct WebRequestData;

class LeaderBoardDialog : public engine::Component {
public:
    /// Makes one row under the list's content; set by the dialog builder.
    using RowTemplate = std::function<LBRow&(engine::GameObject& content)>;
    /// Characters of a typed name shown beside "your name" (the whole name is sent).
    static constexpr size_t kShownNameLength = 16;

    RowTemplate rowTemplate;                            ///< the row template
    engine::Transform* tfContent = nullptr;             ///< parent of the rows, a vertical layout
    engine::Button* btnTopRanking = nullptr;            ///< the top-ranking tab
    engine::Image* imgBorderTopRanking = nullptr;       ///< its border
    engine::Button* btnYourRankPage = nullptr;          ///< the your-rank tab
    engine::Image* imgBorderYourRank = nullptr;         ///< its border
    engine::GameObject* objConnecting = nullptr;        ///< shown while a page loads
    engine::GameObject* objError = nullptr;             ///< shown when a page could not be had
    engine::GameObject* objEmpty = nullptr;             ///< shown when a page came back without rows; may be absent
    engine::Vec4 colorYourRow{1.0f, 0.80f, 0.22f, 1};   ///< text colour of the player's rows
    engine::Vec4 colorOtherRow{1, 1, 1, 1};             ///< text colour of everybody else's
    engine::RectTransform* rectScrollView = nullptr;    ///< the visible area of the list
    engine::RectTransform* rectContent = nullptr;       ///< the scrolled content (tfContent's rectangle)
    engine::ScrollRect* scrollRect = nullptr;           ///< the list's scroll view
    engine::Vec4 colorSelected{1.0f, 0.80f, 0.22f, 1};  ///< border of the page shown
    engine::Vec4 colorSelectOff{0, 0, 0, 0};            ///< border of the other page
    engine::Text* textYourName = nullptr;               ///< the player's display name
    engine::InputField* inputName = nullptr;            ///< the name editor, hidden when not editing
    engine::GameObject* objNote = nullptr;              ///< shown while editing the name
    DialogScript* dialog = nullptr;                     ///< opens and closes the panel with the dialogs' clips
    int yourScore = -1;                                 ///< the score the page is centred on; -1 the top page
    TitleController* titleCtrl = nullptr;               ///< the title that opened the dialog; not owned
    bool isStarted = false;                             ///< the dialog has started once
    std::string tmpPrevEditName;                        ///< the editor's text when editing began

    /// Remembers `title` and opens the dialog on the your-rank page.
    void ShowDialog(TitleController& title);
    /// Closes the dialog; with a known rank the title's rank line shows it.
    void HideDialog();
    /// The top-ranking tab: page 0.
    void OnClickTopRanking();
    /// The your-rank tab: the page holding the player's score.
    void OnClickYourRankPage();
    /// A tap on the name: the editor opens with the name in it.
    void OnClickYourNameForEdit();
    /// The editor closed with `s`: sends the new name unless it is unchanged (blank: no name).
    void OnYourNameEndEdit(const std::string& s);
    /// Rebuilds the list for `page` (-1: around the player, 0: the top).
    void SetList(int page);
    /// Fills the list from a page answer (nullptr: the request failed).
    void CallbackGetRankList(const WebRequestData* answer);

    /// The rows of the list in order.
    std::vector<LBRow*> Rows() const;
    /// Index of the player's last row in Rows(); -1 when the page has none.
    int yourRowIndex() const { return yourRow_; }
    /// True while the name editor is open.
    bool isEditingName() const { return editingName_; }

    /// The notices and the note in the player's language.
    static const char* ConnectingText(bool isJP);
    static const char* ErrorText(bool isJP);
    static const char* EmptyText(bool isJP);
    static const char* NoteText(bool isJP);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Data* data() const;
    std::string GeneratedName() const;
    void ShowYourName();
    void ClearRows();
    void SetTabs(bool interactable);
    void ScrollBy(float dy);
    void ShowNameInRows(const std::string& name);
    engine::Coroutine ScrollToYourRow(LBRow* row);

    int yourRow_ = -1;
    bool editingName_ = false;
    int listRequest_ = 0;
    std::vector<LBRow*> rows_;
    engine::CoroutineHandle scrolling_;
    /// Cleared when the dialog goes, so late answers reach only the player data.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
