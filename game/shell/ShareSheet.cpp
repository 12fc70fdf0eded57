/*
 * Builds the share dialog out of UI objects and carries out its sharing actions. Open creates the
 * canvas and card, fills in the sheet's fields, wires the buttons and opens the dialog last.
 * Copying, opening the folder and saving each record a success in shared_ and target_ and report
 * on the status line. Close and OnDestroy both end in Finish, which hands that record to the
 * callback and drops the callback, so whichever comes first does the reporting.
 */
#include "game/shell/ShareSheet.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/shell/DialogAnimations.h"
#include "game/shell/DialogBuilder.h"
#include "game/shell/DialogDefaultButton.h"
#include "game/shell/DialogScript.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

constexpr const char* kLog = "ShareSheet";
const Vec4 kFrame(0.98f, 0.96f, 0.91f, 1);
const Vec4 kInk(0.16f, 0.16f, 0.22f, 1);
const Vec4 kLinkInk(0.15f, 0.35f, 0.75f, 1);
const Vec4 kAction(0.95f, 0.50f, 0.15f, 1);
const Vec4 kClose(0.50f, 0.53f, 0.60f, 1);
const Vec4 kDim(0, 0, 0, 0.6f);
const Vec4 kPictureBack(0.86f, 0.84f, 0.80f, 1);
// Rows are laid out from both ends of this height: the link ends 900 below the top and the copy
// button reaches 665 above the bottom, which leaves 75 units free. A taller row or a smaller card
// must keep that gap from going negative.
constexpr Vec2 kCard(940, 1640);
constexpr Vec2 kPictureBox(860, 540);
// Bounds the search for a free file name in SaveUniqueCopy.
constexpr int kMaxNameTries = 1000;

// Top-anchored element of the card: `top` canvas units below its upper edge.
GameObject& Row(engine::World& w, const char* name, GameObject& parent, float top, Vec2 size, bool fromBottom = false) {
    GameObject& go = engine::CreateUiObject(w, name, parent, Vec2(0.5f, fromBottom ? 0.0f : 1.0f),
                                            Vec2(0, fromBottom ? top : -top), size);
    // The pivot sits on the same edge as the anchor, so the offset is the gap to the row's near
    // edge whatever its height: the title, at 40 and 100 high, covers 40 to 140 below the top.
    go.GetComponent<engine::RectTransform>()->pivot = Vec2(0.5f, fromBottom ? 0.0f : 1.0f);
    return go;
}

engine::Text& TextOn(GameObject& go, const std::string& text, int size, Vec4 color) {
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.wrap = true;
    // Labels lie over their buttons, so they must not catch the taps meant for the button beneath.
    t.raycastTarget = false;
    return t;
}

engine::Button& ActionButton(engine::World& w, GameObject& card, const char* name, const char* label, float bottom,
                             Vec4 color, Vec2 size = Vec2(700, 105)) {
    // Placed from the card's lower edge. At the default height of 105, the 120-unit steps used in
    // Open leave 15 units between buttons.
    GameObject& go = Row(w, name, card, bottom, size, true);
    go.AddComponent<engine::Image>().color = color;
    auto& b = go.AddComponent<engine::Button>();
    b.transition = engine::Selectable::Transition::Scale;
    GameObject& label_ = engine::CreateStretchedUiObject(w, "Label", go);
    TextOn(label_, label, 44, Vec4(1));
    return b;
}

// The picture keeps its proportions inside the box.
Vec2 FitInto(Vec2 box, int width, int height) {
    // An unusable size would divide by zero below, so the whole box is returned instead.
    if (width <= 0 || height <= 0) return box;
    // The tighter side decides: a 1080 x 2400 picture in the 860 x 540 box gets min(0.796, 0.225)
    // and becomes 243 x 540. The scale is not capped at 1, so a small picture is enlarged.
    const float scale = std::min(box.x / float(width), box.y / float(height));
    return Vec2(float(width) * scale, float(height) * scale);
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // With a four-digit year the stamp takes 15 characters and a terminator. It is local time to
    // the second, so two saves can share one; SaveUniqueCopy tells them apart by number.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

std::filesystem::path ShareSheet::DefaultPicturesFolder() {
    // The XDG rules say a relative value is invalid and must be ignored.
    if (const char* pics = std::getenv("XDG_PICTURES_DIR"); pics && *pics == '/') {
        return std::filesystem::path(pics) / "Kelvarin";
    }
    // An unset or empty HOME falls back to the system's temporary folder. The path is only
    // composed here; SaveUniqueCopy creates the folder.
    const char* home = std::getenv("HOME");
    const std::filesystem::path base =
        home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / "Pictures" / "Kelvarin";
}

std::optional<std::filesystem::path> ShareSheet::SaveUniqueCopy(const std::filesystem::path& image,
                                                                const std::filesystem::path& folder,
                                                                std::string& error) {
    std::error_code ec;
    // The error_code overloads turn file system failures into a message for the status line
    // instead of an exception thrown out of a button press.
    if (!std::filesystem::is_regular_file(image, ec)) {
        error = "there is no image at " + image.string();
        return std::nullopt;
    }
    std::filesystem::create_directories(folder, ec);
    // Whether the folder exists now is what counts, not the result of the call above, which also
    // returns false for a folder that was already there.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the folder " + folder.string() + " cannot be made";
        return std::nullopt;
    }
    const std::string stem = "Kelvarin_" + TimeStamp();
    for (int n = 1; n <= kMaxNameTries; ++n) {
        // The first try uses the plain stem, the second adds "-2", the third "-3".
        const std::string name = n == 1 ? stem + ".jpg" : stem + "-" + std::to_string(n) + ".jpg";
        const std::filesystem::path target = folder / name;
        // Without overwrite the copy fails on an existing name, so an earlier copy is never
        // replaced, even by one made in the same second.
        ec.clear();
        if (std::filesystem::copy_file(image, target, std::filesystem::copy_options::none, ec)) return target;
        // Only a taken name is worth another try. A full disk or a missing permission would fail
        // again under the next name, so it ends the search at once.
        if (ec != std::errc::file_exists) {
            error = "cannot write " + target.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    error = "every name for a copy in " + folder.string() + " is taken";
    return std::nullopt;
}

ShareSheet& ShareSheet::Open(engine::World& w, Request request, Services services, ResultCallback callback,
                             bool japanese) {
    GameObject& canvas = engine::CreateCanvas(w, "ShareSheetCanvas", DialogBuilder::kReference, 0.5f, kSortingOrder);
    // The backdrop takes every tap outside the card: the sheet is modal.
    GameObject& dim = engine::CreateStretchedUiObject(w, "Dim", canvas);
    dim.AddComponent<engine::Image>().color = kDim;

    GameObject& card = engine::CreateUiObject(w, "ShareSheet", canvas, Vec2(0.5f), Vec2(0), kCard);
    card.AddComponent<engine::Image>().color = kFrame;
    // The card starts invisible and shrunk. Nothing later in this method raises either value; that
    // is left to the dialog's opening.
    card.AddComponent<engine::CanvasGroup>().alpha = 0;
    card.transform().SetLocalScale(engine::Vec3(0.6f));
    auto& anim = card.AddComponent<engine::Animator>();
    auto& dialog = card.AddComponent<DialogScript>();
    dialog.dialogAnimator = &anim;
    ShareSheet& sheet = card.AddComponent<ShareSheet>();
    sheet.request_ = std::move(request);
    sheet.services_ = std::move(services);
    sheet.callback_ = std::move(callback);
    // Must be set before the first T call below, which picks the language from it.
    sheet.japanese_ = japanese;
    sheet.dialog_ = &dialog;
    // Destroying the canvas takes the dimmer, the card and this sheet with it. The isOpened test
    // keeps the sheet alive if the handler runs while the dialog is open.
    DialogAnimations::AddFlagOpen(anim, [&w, &canvas, &dialog] {
        if (!dialog.isOpened) w.Destroy(canvas);
    });

    TextOn(Row(w, "Title", card, 40, Vec2(860, 100)), sheet.T("Share", "シェア"), 64, kInk);
    GameObject& box = Row(w, "PictureBox", card, 160, kPictureBox);
    box.AddComponent<engine::Image>().color = kPictureBack;
    const bool hasImage = sheet.request_.error.empty();
    std::optional<engine::Bitmap> picture;
    if (hasImage) picture = engine::LoadBitmapFile(sheet.request_.imagePath);
    if (picture) {
        GameObject& pic = engine::CreateUiObject(w, "Picture", box, Vec2(0.5f), Vec2(0),
                                                 FitInto(kPictureBox, picture->width, picture->height));
        auto& img = pic.AddComponent<engine::Image>();
        // The picture's size was read above, before its pixels are moved out here. The optional
        // still holds a value after the move, so the has_value checks below keep telling whether a
        // picture was loaded.
        img.sprite.texture = std::make_shared<const engine::Texture>(std::move(*picture), engine::Texture::Wrap::Clamp);
        img.raycastTarget = false;
    } else {
        if (hasImage) sheet.request_.error = sheet.T("The image cannot be read.", "画像を読み込めません。");
        TextOn(engine::CreateStretchedUiObject(w, "Problem", box, 30), sheet.request_.error, 40, kInk);
    }
    TextOn(Row(w, "Message", card, 715, Vec2(860, 120)), sheet.request_.message, 38, kInk);
    TextOn(Row(w, "Link", card, 840, Vec2(860, 60)), sheet.request_.link, 30, kLinkInk);

    ActionButton(w, card, "ButtonCopyText", sheet.T("Copy text", "テキストをコピー"), 560, kAction)
        .onClick.AddListener([&sheet] { sheet.CopyText(); });
    auto& open =
        ActionButton(w, card, "ButtonOpenFolder", sheet.T("Open image folder", "画像フォルダを開く"), 440, kAction);
    open.onClick.AddListener([&sheet] { sheet.OpenImageFolder(); });
    auto& save = ActionButton(w, card, "ButtonSaveCopy", sheet.T("Save a copy…", "コピーを保存…"), 320, kAction);
    save.onClick.AddListener([&sheet] { sheet.SaveCopy(); });
    // Without an image there is nothing to show or save.
    open.interactable = picture.has_value();
    save.interactable = picture.has_value();
    sheet.textStatus_ = &TextOn(Row(w, "Status", card, 170, Vec2(860, 135), true), "", 30, kInk);
    auto& close = ActionButton(w, card, "ButtonClose", sheet.T("Close", "閉じる"), 50, kClose, Vec2(500, 105));
    close.onClick.AddListener([&sheet] { sheet.Close(); });
    card.AddComponent<DialogDefaultButton>().button = &close;

    if (!hasImage) sheet.SetStatus(sheet.request_.error);
    dialog.OpenDialog();
    return sheet;
}

void ShareSheet::CopyText() {
    // The link goes on a line of its own; without one, no trailing line break is copied.
    const std::string text = request_.link.empty() ? request_.message : request_.message + "\n" + request_.link;
    // An unset service counts as a failure, since calling an empty std::function throws. A failure
    // leaves shared_ and target_ alone: a copied text followed by a folder that will not open
    // still reports true and "clipboard".
    if (services_.copyText && services_.copyText(text)) {
        shared_ = true;
        target_ = "clipboard";
        SetStatus(T("The text is on the clipboard.", "テキストをコピーしました。"));
    } else {
        SetStatus(T("The text could not be copied.", "テキストをコピーできませんでした。"));
    }
}

void ShareSheet::OpenImageFolder() {
    const std::filesystem::path folder = request_.imagePath.parent_path();
    if (services_.openFolder && services_.openFolder(folder)) {
        shared_ = true;
        target_ = "folder";
        SetStatus(T("The image folder is open.", "画像フォルダを開きました。"));
    } else {
        SetStatus(T("The image folder could not be opened.", "画像フォルダを開けませんでした。"));
    }
}

void ShareSheet::SaveCopy() {
    std::string error;
    if (const auto saved = SaveUniqueCopy(request_.imagePath, services_.picturesFolder, error)) {
        shared_ = true;
        target_ = "pictures";
        SetStatus(std::string(T("Saved as ", "保存しました：")) + saved->string());
    } else {
        engine::Log::Line(kLog, "Save a copy: ", error);
        SetStatus(std::string(T("The copy could not be saved: ", "コピーを保存できませんでした：")) + error);
    }
}

void ShareSheet::Close() {
    // Makes a repeated Close harmless, such as Escape pressed while the closing animation still
    // runs.
    if (!isOpen()) return;
    dialog_->CloseDialog();
    // Reports now instead of waiting for the animation. The later OnDestroy calls Finish again and
    // finds no callback.
    Finish();
}

bool ShareSheet::isOpen() const { return dialog_ != nullptr && dialog_->isOpened; }

const std::string& ShareSheet::status() const { return status_; }

void ShareSheet::SetStatus(const std::string& text) {
    // The text is kept even when no status label exists yet, so status() works without one.
    status_ = text;
    if (textStatus_) textStatus_->text = text;
}

// Escape is the back button: it closes the sheet as its Close button would.
void ShareSheet::Update() {
    const auto* input = world().GetSystem<engine::Input>();
    if (input != nullptr && isOpen() && input->GetKeyDown(engine::Key::Escape)) Close();
}

void ShareSheet::OnDestroy() { Finish(); }

void ShareSheet::Finish() {
    // Empty when the result was already reported or when the caller passed no callback.
    if (!callback_) return;
    // Moved out first, so a callback that closes or destroys the sheet cannot run it twice.
    ResultCallback cb = std::move(callback_);
    // A moved-from std::function is in an unspecified state, so it is cleared explicitly for the
    // check above to hold.
    callback_ = nullptr;
    cb(shared_, target_);
}

}  // namespace game
