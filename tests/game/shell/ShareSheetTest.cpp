// The share sheet headless, opened by the application manager on a picture as the
// screenshot share would: what it writes and shows, its three actions through a
// platform that records, the result reported exactly once, Save a copy's unique
// names, and the message in place of the picture when the cache cannot be written.
#include <fstream>
#include <set>

#include "AppFixture.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/DialogScript.h"
#include "game/shell/ShareSheet.h"
#include "tests/engine/platform/TempDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Path of the sheet in the world; the closing slash lets a child's name be appended directly.
constexpr const char* kSheet = "ShareSheetCanvas/ShareSheet/";

// Reads in binary so that two JPEGs can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Everything the sheet writes lands below tmp, and everything it would hand to the desktop is
// recorded by platform.
struct ShareSheetTest : AppFixture {
    testutil::TempDir tmp;
    engine::Platform platform;
    engine::Bitmap picture{8, 4, 3, engine::Vec4(0.2f, 0.6f, 0.9f, 1)};

    ShareSheetTest() {
        // Recording is switched on before the application gets the platform, so no test can touch
        // the real clipboard or open a real window.
        platform.RecordDesktopCalls();
        app.SetPlatform(&platform);
        // Neither this folder nor the pictures folder is created here; the code under test has to
        // make them when it first writes.
        app.SetTemporaryCachePath(tmp.path() / "cache");
        app.SetPicturesFolder(tmp.path() / "Pictures" / "Kelvarin");
        app.links.reviewURL = "https://store.example/kelvarin";
    }
    // Null when the object is missing or has no Button. Callers use the result directly, so the
    // sheet must be open.
    engine::Button* ButtonOf(const std::string& name) {
        engine::GameObject* go = world.Find(kSheet + name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // The press and the release each get a frame of their own, so that a following call counts as
    // a new press.
    void Key(engine::Key k) {
        input.QueueKey(k, true);
        Frame();
        input.QueueKey(k, false);
        Frame();
    }
};

TEST_F(ShareSheetTest, ShowsThePictureCopiesOpensTheFolderAndReportsOnceWhenClosed) {
    ShareSheet& sheet = app.ShareImage(picture, " total: 5 stars! ");
    // Lets the sheet settle before anything is looked up or tapped.
    RunFor(0.4);
    const fs::path image = tmp.path() / "cache" / AppManager::kShareImageName;
    const auto written = engine::LoadBitmapFile(image);
    ASSERT_TRUE(written) << "a JPEG in the cache folder";
    EXPECT_EQ(written->width, 8);
    EXPECT_EQ(written->height, 4);
    ASSERT_NE(world.Find(std::string(kSheet) + "PictureBox/Picture"), nullptr);
    // The caller's text keeps its outer spaces; the tags follow it directly and end in a space of
    // their own.
    const std::string message = " total: 5 stars! #puttgolf #golf #minigolf #kelvarin ";
    EXPECT_EQ(world.Find(std::string(kSheet) + "Message")->GetComponent<engine::Text>()->text, message);
    EXPECT_EQ(world.Find(std::string(kSheet) + "Link")->GetComponent<engine::Text>()->text, app.links.reviewURL);

    // Taps reach the sheet's buttons over everything else.
    ASSERT_TRUE(input.InjectClickOn(std::string(kSheet) + "ButtonCopyText"));
    Frame();
    // The copied text is the message, a line break and then the link.
    EXPECT_EQ(platform.recordedClipboard(), std::vector<std::string>{message + "\n" + app.links.reviewURL});
    ASSERT_TRUE(input.InjectClickOn(std::string(kSheet) + "ButtonOpenFolder"));
    Frame();
    EXPECT_EQ(platform.recordedLinks(), std::vector<std::string>{engine::FileUrl(tmp.path() / "cache")});
    EXPECT_EQ(app.shareResults(), 0) << "nothing is reported while the sheet is open";

    // A second share while the sheet is open returns the same sheet, and the later count of 1
    // shows that it adds no result of its own.
    EXPECT_EQ(&app.ShareImage(picture, "again"), &sheet) << "one sheet at a time";
    ASSERT_TRUE(input.InjectClickOn(std::string(kSheet) + "ButtonClose"));
    Frame();
    // The sheet closes and reports at once, while its object stays for the animation. The
    // reference is therefore read here, before the longer run below removes the object.
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(app.shareResults(), 1);
    // Pressed during the close animation, when a second close must not report again.
    Key(engine::Key::Escape);
    RunFor(0.5);
    EXPECT_EQ(world.Find("ShareSheetCanvas"), nullptr) << "the sheet goes after its close animation";
    EXPECT_EQ(app.shareResults(), 1) << "closing, Escape and removal report once in all";
}

TEST_F(ShareSheetTest, EscapeEnterOrTheSceneGoingCloseItAndEachReportsOnce) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // The count keeps growing over the three passes, so each one compares with its own start.
        const int before = app.shareResults();
        ShareSheet& sheet = app.ShareImage(picture, "m");
        RunFor(0.3);
        if (way == 0) Key(engine::Key::Escape);
        if (way == 1) Key(engine::Key::Return);
        // Switches to whichever scene is not active, so that the load really leaves the current
        // one.
        if (way == 2) world.LoadSceneImmediate(world.activeSceneName() == "A" ? "B" : "A");
        // After a scene change the sheet may already be destroyed, so the reference is read only
        // for the two keys.
        if (way < 2) {
            EXPECT_FALSE(sheet.isOpen());
        }
        RunFor(0.5);
        EXPECT_EQ(app.shareResults(), before + 1);
        EXPECT_EQ(world.Find("ShareSheetCanvas"), nullptr);
    }
}

TEST_F(ShareSheetTest, SaveACopyWritesUniquelyNamedCopiesAndSaysWhere) {
    ShareSheet& sheet = app.ShareImage(picture, "m");
    const fs::path pictures = tmp.path() / "Pictures" / "Kelvarin";
    std::set<fs::path> saved;
    for (int i = 0; i < 3; ++i) {
        ButtonOf("ButtonSaveCopy")->Press();
        // The set gathers paths over all passes, so it grows by one only if the press made a new
        // name; overwriting an earlier copy would leave its size unchanged.
        for (const auto& e : fs::directory_iterator(pictures)) saved.insert(e.path());
        EXPECT_EQ(saved.size(), size_t(i + 1)) << "a new name each time, even within one second";
        EXPECT_NE(sheet.status().find(pictures.string()), std::string::npos) << sheet.status();
    }
    // The copies must equal the cached file byte for byte, which rules out encoding the picture a
    // second time.
    const std::string original = Slurp(tmp.path() / "cache" / AppManager::kShareImageName);
    for (const fs::path& p : saved) {
        EXPECT_EQ(p.extension(), ".jpg");
        EXPECT_EQ(p.filename().string().rfind("Kelvarin_", 0), 0u) << p;
        EXPECT_EQ(Slurp(p), original);
    }

    // A pictures folder that cannot be made says so and keeps the sheet working.
    std::ofstream(tmp.path() / "not-a-folder") << "x";
    std::string error;
    EXPECT_FALSE(ShareSheet::SaveUniqueCopy(tmp.path() / "cache" / AppManager::kShareImageName,
                                            tmp.path() / "not-a-folder" / "Kelvarin", error));
    EXPECT_NE(error.find("not-a-folder"), std::string::npos) << error;
}

TEST_F(ShareSheetTest, TheDefaultPicturesFolderFollowsXdgPicturesDirOrHome) {
    const char* oldPics = std::getenv("XDG_PICTURES_DIR");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards
    // oldPics only tells whether the variable was set, so that it can be restored or removed.
    const std::string keep = oldPics ? oldPics : "";
    setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    EXPECT_EQ(ShareSheet::DefaultPicturesFolder(), fs::path("/srv/pics/Kelvarin"));
    // A relative value is ignored and the folder under HOME is used, so HOME must be set for this
    // test.
    setenv("XDG_PICTURES_DIR", "relative/pics", 1);
    EXPECT_EQ(ShareSheet::DefaultPicturesFolder(), fs::path(std::getenv("HOME")) / "Pictures" / "Kelvarin");
    if (oldPics) {
        setenv("XDG_PICTURES_DIR", keep.c_str(), 1);
    } else {
        unsetenv("XDG_PICTURES_DIR");
    }
}

TEST_F(ShareSheetTest, ACacheFolderThatCannotBeWrittenIsSaidInsteadOfThePicture) {
    struct Case {
        bool jp;
        const char* words;
    };
    std::ofstream(tmp.path() / "file") << "x";
    // The cache path runs through a plain file, so the folder cannot be created.
    const fs::path blocked = tmp.path() / "file" / "cache";
    app.SetTemporaryCachePath(blocked);
    for (const Case c : {Case{false, "cannot be written"}, Case{true, "書き込めません"}}) {
        // The language is set before the sheet opens, and both the status words and the hashtags
        // follow it.
        device.isJP = c.jp;
        const int before = app.shareResults();
        ShareSheet& sheet = app.ShareImage(picture, "m");
        Frame();
        EXPECT_NE(sheet.status().find(c.words), std::string::npos) << sheet.status();
        EXPECT_NE(sheet.status().find(blocked.string()), std::string::npos) << sheet.status();
        EXPECT_EQ(world.Find(std::string(kSheet) + "PictureBox/Picture"), nullptr);
        // With no file there is nothing to copy or to show in a folder, so both buttons are off,
        // while copying the text still works.
        EXPECT_FALSE(ButtonOf("ButtonSaveCopy")->IsInteractable());
        EXPECT_FALSE(ButtonOf("ButtonOpenFolder")->IsInteractable());
        ButtonOf("ButtonCopyText")->Press();
        // The platform keeps the records of both passes, so only the last one is compared. The
        // message ends without a space, so the first tag follows the m directly.
        EXPECT_EQ(platform.recordedClipboard().back(),
                  std::string("m") + (c.jp ? "#パターゴルフ #Kelvarin " : "#puttgolf #golf #minigolf #kelvarin ") +
                      "\n" + app.links.reviewURL);
        ButtonOf("ButtonClose")->Press();
        RunFor(0.5);
        // A share that failed to write still reports exactly one result when it is closed.
        EXPECT_EQ(app.shareResults(), before + 1);
    }
}

// Enter presses the default button of the dialog on top and nothing beneath it; a held
// Enter's repeats press nothing more.
TEST_F(ShareSheetTest, EnterConfirmsOnlyTheTopmostDialog) {
    app.ShowCommonMessageDialog("hello");
    RunFor(0.3);
    // Opened after the message dialog, so it lies on top and must be the only one to take Enter.
    ShareSheet& sheet = app.ShareImage(picture, "m");
    RunFor(0.3);
    // The key is not released after this frame; it counts as held until the loop below is over.
    input.QueueKey(engine::Key::Return, true);
    Frame();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_TRUE(app.dialogCommonMessage->isOpened);
    RunFor(0.4);
    // Each pass puts a release and a press into the same frame, as the auto-repeat of a held key
    // can arrive. The sheet is closed by now, so a repeat taken for a press would close the
    // message dialog.
    for (int i = 0; i < 3; ++i) {
        input.QueueKey(engine::Key::Return, false);
        input.QueueKey(engine::Key::Return, true);
        Frame();
    }
    EXPECT_TRUE(app.dialogCommonMessage->isOpened) << "a repeat is no new press";
    // The release gets a frame of its own, so the next Enter is a new press and reaches the dialog
    // that is now on top.
    input.QueueKey(engine::Key::Return, false);
    Frame();
    Key(engine::Key::Return);
    EXPECT_FALSE(app.dialogCommonMessage->isOpened);
}

}  // namespace
}  // namespace game
