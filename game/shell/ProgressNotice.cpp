/*
 * Gathers what the player has not yet been told about saved progress in this run and shows it as
 * one dialog. ShowAtTitle joins the start-up status with the result of a save tried on the spot,
 * takes away what told_ already holds, records the remainder there and hands it to Message, which
 * turns the flags into text.
 */
#include "game/shell/ProgressNotice.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/shell/AppManager.h"

namespace game {

std::string ProgressNotice::Message(const Status& s, bool jp) {
    std::string text;
    // The Japanese lines are broken by hand, so no line of the dialog starts with a comma.
    const auto add = [&text](const char* line) {
        // The break goes in front of every part but the first, so a lone message has no blank line
        // around it.
        if (!text.empty()) text += '\n';
        text += line;
    };
    if (s.startedOver) {
        add(jp ? "セーブデータが読めなかったため、\n最初から始めます。\n"
                 "元のデータは保存フォルダーに\n残してあります。"
               : "Your saved progress could not be read, so the game starts afresh. "
                 "The old save files are kept in the save folder.");
    } else if (s.restoredFromBackup) {
        add(jp ? "セーブデータが壊れていたため、\n前のコピーから復元しました。\n"
                 "最近の進み具合は\n失われていることがあります。"
               : "Your saved progress was damaged and has been restored from an older copy. "
                 "The most recent progress may be missing.");
    }
    // A second copy of the game cannot write either; that it is open elsewhere is the news.
    if (s.lockedByOther) {
        add(jp ? "ゲームがほかのウィンドウで\n起動しています。\nここでの進み具合は\n保存されません。"
               : "The game is already open in another window. Progress made here will not be saved.");
    } else if (s.cannotSave) {
        add(jp ? "進み具合を保存できません。\n保存フォルダーが書き込み禁止か、\nディスクがいっぱいです。"
               : "Progress cannot be saved: the save folder is read-only or the disk is full.");
    }
    return text;
}

void ProgressNotice::ShowAtTitle(AppManager& app) {
    // A copy, so a save that fails at this title leaves the start-up's status unchanged.
    Status now = status;
    if (prefs != nullptr && prefs->dirty() && !prefs->Save()) now.cannotSave = true;
    Status untold;
    untold.lockedByOther = now.lockedByOther && !told_.lockedByOther;
    // While lockedByOther is set, a failed save is neither told nor recorded in told_, because the
    // lock already explains it.
    untold.cannotSave = now.cannotSave && !told_.cannotSave && !now.lockedByOther;
    untold.restoredFromBackup = now.restoredFromBackup && !told_.restoredFromBackup;
    untold.startedOver = now.startedOver && !told_.startedOver;
    if (!untold.any()) return;
    told_.lockedByOther |= untold.lockedByOther;
    told_.cannotSave |= untold.cannotSave;
    told_.restoredFromBackup |= untold.restoredFromBackup;
    told_.startedOver |= untold.startedOver;
    const std::string text = Message(untold, app.IsJP());
    engine::Log::Line("ProgressNotice", text);
    app.ShowCommonMessageDialog(text);
}

}  // namespace game
