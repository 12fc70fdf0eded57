// What the title tells a player about their saved progress, headless in the real scenes
// from "Base" on a data folder prepared as an earlier run, a second copy of the game, a
// locked-down folder or a damaged file would leave it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/EncryptedPrefsFile.h"
#include "engine/ui/Text.h"
#include "game/boot/Boot.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/DialogScript.h"
#include "game/title/TitleController.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using game::AppManager;
namespace fs = playtest::fs;

// One start of the game on `dataDir`, run from "Base" until the title has faded in.
struct TitleStart {
    boot::Game app;
    engine::World& world = app.world();

    explicit TitleStart(const fs::path& dataDir, const char* lang = "en") : app(WithLang(dataDir, lang)) {
        EXPECT_TRUE(app.Start()) << app.error();
        world.LoadSceneImmediate("Base");
        ToTitle();
    }
    static boot::BootOptions WithLang(const fs::path& dataDir, const char* lang) {
        boot::BootOptions o = playtest::HeadlessIn(dataDir);
        o.platform.lang = lang;
        return o;
    }
    void ToTitle() {
        for (int i = 0; i < 600; ++i) {
            app.Frame();
            if (world.FindObjectOfType<game::TitleController>() != nullptr && !manager().IsFading()) return;
        }
        ADD_FAILURE() << "the title did not come";
    }
    AppManager& manager() { return *AppManager::Instance(world); }
    bool MessageOpen() { return manager().dialogCommonMessage->IsDialogOpened(); }
    std::string Message() { return manager().textDialogMessage->text; }
};

// A first run that leaves a store and its backup behind, with a course opened after the first save.
void PlayOnce(const fs::path& dataDir) {
    TitleStart first(dataDir);
    first.app.data().SetCourseUnlock(3);
    ASSERT_TRUE(first.app.prefs().Save());
    ASSERT_TRUE(first.app.Shutdown());
}

void Overwrite(const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not ours"; }

TEST(TitleProgressNotice, ANormalStartShowsNoMessage) {
    playtest::TempDir dir;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        TitleStart start(dir.path() / "data");
        EXPECT_FALSE(start.MessageOpen()) << start.Message();
        EXPECT_TRUE(start.app.Shutdown());
    }
}

// Each way progress is lost or cannot be kept, with what the title says about it.
TEST(TitleProgressNotice, TheTitleSaysOnceWhenProgressCannotBeSavedOrCameBackFromAnOlderCopy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;  // after a first run, before the start under test
        const char* says;
    };
    std::unique_ptr<engine::EncryptedPrefsFile> otherGame;
    const Case cases[] = {
        {"another copy of the game holds the folder",
         [&otherGame](const fs::path& d) { otherGame = engine::EncryptedPrefsFile::Open(d); },
         "The game is already open in another window. Progress made here will not be saved."},
        {"the folder cannot be written",
         [](const fs::path& d) {
             // The temporary name every write goes through is taken, so a write fails even
             // for root, whom the folder's mode does not stop.
             fs::create_directory(d / "prefs.dat.tmp");
             ASSERT_EQ(::chmod(d.c_str(), 0500), 0);
         },
         "Progress cannot be saved: the save folder is read-only or the disk is full."},
        {"the store is damaged and the backup is good", [](const fs::path& d) { Overwrite(d / "prefs.dat"); },
         "Your saved progress was damaged and has been restored from an older copy. "
         "The most recent progress may be missing."},
        {"both copies of the key are damaged, so nothing can be read",
         [](const fs::path& d) {
             Overwrite(d / "prefs.key");
             Overwrite(d / "prefs.key.bak");
         },
         "Your saved progress could not be read, so the game starts afresh. "
         "The old save files are kept in the save folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playtest::TempDir dir;
        const fs::path data = dir.path() / "data";
        PlayOnce(data);
        c.prepare(data);
        {
            TitleStart start(data);
            ASSERT_TRUE(start.MessageOpen());
            EXPECT_EQ(start.Message(), c.says);
            // Told once: the title that comes back after a course does not say it again.
            start.manager().dialogCommonMessage->CloseDialog();
            start.manager().LoadScene("Title");
            start.ToTitle();
            start.world.LoadSceneImmediate("Title");
            start.ToTitle();
            EXPECT_FALSE(start.MessageOpen()) << start.Message();
        }
        otherGame.reset();
        ::chmod(data.c_str(), 0700);
    }
}

// The key's second copy opens the store, so the player has lost nothing and is told nothing.
TEST(TitleProgressNotice, ADamagedKeyWithAGoodCopyKeepsProgressAndShowsNoMessage) {
    playtest::TempDir dir;
    const fs::path data = dir.path() / "data";
    PlayOnce(data);
    Overwrite(data / "prefs.key");
    TitleStart start(data);
    EXPECT_FALSE(start.MessageOpen()) << start.Message();
    EXPECT_TRUE(start.app.data().CheckCourseUnlock(3));
}

TEST(TitleProgressNotice, TheMessageIsInJapaneseOnAJapaneseDevice) {
    playtest::TempDir dir;
    const fs::path data = dir.path() / "data";
    PlayOnce(data);
    Overwrite(data / "prefs.dat");
    TitleStart start(data, "ja");
    ASSERT_TRUE(start.MessageOpen());
    EXPECT_EQ(start.Message(),
              "セーブデータが壊れていたため、\n前のコピーから復元しました。\n"
              "最近の進み具合は\n失われていることがあります。");
}

}  // namespace
