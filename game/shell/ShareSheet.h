// The desktop's share sheet, the stand-in for a phone's share plug-in: a modal
// dialog above every scene canvas that shows the captured image with the
// message and the link, and offers "Copy text" (the clipboard), "Open image
// folder" (the file manager) and "Save a copy…" (a uniquely named copy in the
// player's pictures folder), each saying how it went on a status line.
//
// The result callback runs exactly once: when the sheet is closed, or when it is
// destroyed unclosed with its scene. The sheet owns its canvas and the picture's
// texture; both go when it closes. A request without an image (the capture or the
// cache folder failed) shows why instead of the picture, and only copying is offered.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
class World;
}  // namespace engine

namespace game {

class DialogScript;

class ShareSheet : public engine::Component {
public:
    struct Request {
        std::filesystem::path imagePath;  ///< the JPEG to share; empty when `error` says why not
        std::string message;              ///< the share text, hashtags included
        std::string link;                 ///< the address shared with it; may be empty
        std::string error;                ///< shown instead of the picture; empty when there is one
    };
    /// `shared` is true when the text was copied or the image saved or shown; `target` names the
    /// last such action ("clipboard", "folder", "pictures"), empty when none.
    using ResultCallback = std::function<void(bool shared, const std::string& target)>;
    /// What the sheet hands things to (the platform's calls in the game; records in tests).
    struct Services {
        std::function<bool(const std::string& text)> copyText;
        std::function<bool(const std::filesystem::path& folder)> openFolder;
        std::filesystem::path picturesFolder;  ///< "Save a copy…" writes here (created when missing)
    };

    /// Above the scenes' canvases and the common dialog, below the scene fade.
    static constexpr int kSortingOrder = 29500;

    /// Builds the sheet on a canvas of its own in the current scene and opens it.
    static ShareSheet& Open(engine::World& world, Request request, Services services, ResultCallback callback,
                            bool japanese);
    /// "$XDG_PICTURES_DIR/Kelvarin" when that variable is an absolute path, else "~/Pictures/Kelvarin".
    static std::filesystem::path DefaultPicturesFolder();
    /// Copies `image` into `folder` (created when missing) under a name no file has yet,
    /// "Kelvarin_YYYYMMDD-HHMMSS.jpg" then "…-2.jpg" and so on; nullopt with `error` set on failure.
    static std::optional<std::filesystem::path> SaveUniqueCopy(const std::filesystem::path& image,
                                                               const std::filesystem::path& folder, std::string& error);

    /// Puts the message and the link on the clipboard.
    void CopyText();
    /// Opens the folder that holds the image.
    void OpenImageFolder();
    /// Saves a copy of the image into the pictures folder and says where.
    void SaveCopy();
    /// Closes the sheet (it is removed when its close animation ends) and reports the result.
    void Close();
    /// True until Close.
    bool isOpen() const;
    /// The status line's text (empty until an action ran, or the error of the request).
    const std::string& status() const;
    /// The dialog the sheet is; Enter presses its Close button.
    DialogScript* dialog() const { return dialog_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetStatus(const std::string& text);
    void Finish();
    const char* T(const char* en, const char* ja) const { return japanese_ ? ja : en; }

    Request request_;
    Services services_;
    ResultCallback callback_;
    bool japanese_ = false;
    bool shared_ = false;
    std::string target_;
    std::string status_;
    DialogScript* dialog_ = nullptr;
    engine::Text* textStatus_ = nullptr;
};

}  // namespace game
