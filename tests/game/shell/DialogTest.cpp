/*
 * Drives the dialogs headless, from opening through confirming to hiding or removal, by calling
 * them directly, pressing their buttons or queuing keys, and then running frames until the
 * animations end. Closing happens in two stages: the state and the events change at once, while
 * the object is hidden or its canvas removed after the animation. The waits between steps are
 * therefore part of what is tested. The controller builds message and help canvases from templates
 * when asked and keeps a pointer to the message panel, which it reuses while that panel is merely
 * hidden.
 */
#include "ShellFixture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/DialogBuilder.h"
#include "game/shell/DialogConfirmKey.h"
#include "game/shell/DialogScript.h"
#include "game/shell/GUIController.h"
#include "game/shell/GUIDialog.h"

namespace {

using game::DialogBuilder;

struct DialogTest : ShellFixture {
    engine::GameObject& canvas = engine::CreateCanvas(world, "Canvas", DialogBuilder::kReference, 0.5f);
    game::GUIController& controller = world.CreateGameObject("Controller").AddComponent<game::GUIController>();

    DialogTest() {
        // The return type is spelled out because a lambda without one would deduce a plain
        // GameObject and return a copy, while the controller needs the object that lives in the
        // world.
        controller.messageDialogTemplate = [](engine::World& w) -> engine::GameObject& {
            return DialogBuilder::CreateMessageCanvas(w);
        };
        controller.helpCanvasTemplate = [](engine::World& w) -> engine::GameObject& {
            return DialogBuilder::CreateHelpCanvas(w);
        };
    }
    engine::Button& Ok(const char* canvasName) {
        std::string path = std::string(canvasName) + "/PanelDialog/ImageDialogFrame/ButtonOK";
        engine::GameObject* go = world.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go->GetComponent<engine::Button>();
    }
};

// The counters show that the events fire inside OpenDialog and CloseDialog, before any frame runs,
// while scale, alpha and visibility follow with the animation.
TEST_F(DialogTest, DialogScriptEventsAndVisibilityFollowTheAnimator) {
    game::DialogScript& d = DialogBuilder::CreateDialogScript(world, canvas, "Dialog", "Hello");
    int opens = 0, closes = 0;
    d.DialogOpenEvent.AddListener([&] { ++opens; });
    d.DialogCloseEvent.AddListener([&] { ++closes; });
    ASSERT_FALSE(d.gameObject().activeSelf());

    d.OpenDialog();
    EXPECT_TRUE(d.IsDialogOpened());
    EXPECT_TRUE(d.gameObject().activeInHierarchy());
    EXPECT_EQ(opens, 1);
    RunFor(0.3);
    EXPECT_NEAR(d.transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(d.gameObject().GetComponent<engine::CanvasGroup>()->alpha, 1.0f, 1e-4f);

    d.CloseDialog();
    EXPECT_FALSE(d.IsDialogOpened());
    EXPECT_EQ(closes, 1);
    Frame();
    EXPECT_TRUE(d.gameObject().activeSelf()) << "hidden only when the close animation ends";
    RunFor(0.25);
    EXPECT_FALSE(d.gameObject().activeSelf());

    // Reopening while the close animation runs keeps the dialog on screen.
    d.OpenDialog();
    RunFor(0.1);
    d.CloseDialog();
    RunFor(0.05);
    // The dialog is reopened 0.05 s into the close. The 0.4 s that follow outlast the rest of that
    // animation, so a hide left over from it would show. The totals include the first round: three
    // opens and two closes.
    d.OpenDialog();
    RunFor(0.4);
    EXPECT_TRUE(d.gameObject().activeSelf());
    EXPECT_EQ(opens, 3);
    EXPECT_EQ(closes, 2);
}

TEST_F(DialogTest, ConfirmRunsOnceAndTheCanvasGoesAfterTheCloseAnimation) {
    controller.ShowDialogMessage("Save?");
    game::GUIDialog* dialog = controller.objPanelDialogMessage;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textMessage->text, "Save?");
    int confirms = 0;
    dialog->SetConfirmEvent([&] { ++confirms; });
    RunFor(0.3);

    // The press confirms and starts the close. At 0.1 s the canvas must still exist, which also
    // keeps the dialog pointer valid for the second confirm, and by 0.4 s it must be gone.
    Ok("CanvasDialogMessage(Clone)").Press();
    RunFor(0.1);
    ASSERT_NE(world.Find("CanvasDialogMessage(Clone)"), nullptr);
    dialog->CloseConfirmDialogYes();  // a second tap while it closes
    EXPECT_EQ(confirms, 1);
    RunFor(0.3);
    EXPECT_EQ(world.Find("CanvasDialogMessage(Clone)"), nullptr);

    // The next message builds a fresh dialog instead of using the removed one.
    controller.ShowDialogMessage("Again");
    ASSERT_NE(controller.objPanelDialogMessage, nullptr);
    EXPECT_NE(world.Find("CanvasDialogMessage(Clone)/PanelDialog"), nullptr);
    EXPECT_EQ(controller.objPanelDialogMessage->textMessage->text, "Again");
}

// Enter confirms a shown template dialog through its OK button, once, and a closed one
// or a dialog of several buttons without a named default is left alone.
TEST_F(DialogTest, EnterConfirmsAShownTemplateDialogOnce) {
    world.CreateGameObject("Keys").AddComponent<game::DialogConfirmKey>();
    // Press and release fall in separate frames, so that a later call counts as a new key press
    // and not as a key still held.
    auto enter = [this] {
        input.QueueKey(engine::Key::Return, true);
        Frame();
        input.QueueKey(engine::Key::Return, false);
        Frame();
    };
    controller.ShowDialogMessage("Save?");
    int confirms = 0;
    controller.objPanelDialogMessage->SetConfirmEvent([&] { ++confirms; });
    enter();
    RunFor(0.3);
    EXPECT_EQ(confirms, 1);
    // By now the dialog has closed, so this press finds nothing to confirm and the count stays at
    // 1.
    enter();
    EXPECT_EQ(confirms, 1);

    game::DialogScript& twoButtons = DialogBuilder::CreateDialogScript(world, canvas, "Choice", "?");
    // The extra button makes the default ambiguous. Enter must then leave the dialog open, since
    // picking one could confirm something the player did not choose.
    engine::GameObject& second =
        engine::CreateUiObject(world, "ButtonOther", twoButtons.gameObject(), engine::Vec2(0.5f, 1),
                               engine::Vec2(0, -100), engine::Vec2(200, 100));
    second.AddComponent<engine::Image>();
    second.AddComponent<engine::Button>();
    twoButtons.OpenDialog();
    RunFor(0.3);
    enter();
    EXPECT_TRUE(twoButtons.isOpened) << "Enter does not guess between two buttons";
}

TEST_F(DialogTest, ConfirmDoesNothingBeforeTheDialogIsShown) {
    // Built straight from the builder, so the controller's show step has not run. The panel may be
    // inactive, which is why the search below passes true to include inactive children.
    engine::GameObject& c = DialogBuilder::CreateMessageCanvas(world);
    auto* dialog = c.GetComponentInChildren<game::GUIDialog>(true);
    int confirms = 0;
    dialog->SetConfirmEvent([&] { ++confirms; });
    dialog->CloseConfirmDialogYes();
    // Half a second is long enough for a close to finish, so the surviving canvas shows that the
    // early confirm did not start one.
    RunFor(0.5);
    EXPECT_EQ(confirms, 0);
    EXPECT_NE(world.Find("CanvasDialogMessage(Clone)"), nullptr);
}

// The two ways to end differ in what remains. CloseDialogDontDestroy hides the panel and keeps the
// canvas, so the controller's pointer stays good for the next message, while the OK button of the
// help dialog removes its whole canvas.
TEST_F(DialogTest, FadeOutHidesAReusableDialogAndRemovesAHelpCanvas) {
    controller.ShowDialogMessage("Hi");
    RunFor(0.3);
    controller.objPanelDialogMessage->CloseDialogDontDestroy();
    RunFor(0.3);
    EXPECT_FALSE(controller.objPanelDialogMessage->gameObject().activeSelf());
    EXPECT_NE(world.Find("CanvasDialogMessage(Clone)"), nullptr);
    controller.ShowDialogMessage("Hi again");  // the same instance opens again
    EXPECT_TRUE(controller.objPanelDialogMessage->gameObject().activeSelf());

    controller.ShowDialogHelp();
    RunFor(0.3);
    auto* help = world.Find("CanvasDialogHelp(Clone)/PanelDialog");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetComponent<game::GUIDialog>()->textMessage->text,
              "Drag back from the ball\nand release to putt.");
    Ok("CanvasDialogHelp(Clone)").Press();
    RunFor(0.3);
    EXPECT_EQ(world.Find("CanvasDialogHelp(Clone)"), nullptr);
}

TEST_F(DialogTest, LevelTextIsHiddenUntilSet) {
    controller.ShowDialogMessage("Clear!");
    game::GUIDialog& d = *controller.objPanelDialogMessage;
    EXPECT_FALSE(d.textLevel->activeSelf());
    // Setting the level both activates the label and writes it, so 12 gives "Lv.12"; a dialog
    // without a level shows no empty label.
    d.SetTextLevel(12);
    EXPECT_TRUE(d.textLevel->activeSelf());
    EXPECT_EQ(d.textLevel->GetComponent<engine::Text>()->text, "Lv.12");
}

}  // namespace
