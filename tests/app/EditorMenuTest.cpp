// The developer menu that `kelvarin --editor` opens: its entry leads to the course editor,
// and the player's own first scene offers no such entry.
#include "tests/app/HeadlessScene.h"

namespace {

TEST_F(HeadlessScene, TheDeveloperMenuLeadsToTheCourseEditor) {
    Open("EditorMenu");
    ASSERT_TRUE(input->InjectClickOn("MenuCanvas/CourseEditor"));
    Frames(3);
    EXPECT_EQ(world.activeSceneName(), "CourseEditor");
    EXPECT_NE(world.Find("EditorCanvas/Top/Save"), nullptr);
}

TEST_F(HeadlessScene, TheTitleHasNoWayIntoTheCourseEditor) {
    Open("Title");
    for (engine::GameObject* go : world.AllObjects()) {
        EXPECT_EQ(go->name().find("Editor"), std::string::npos) << go->name();
        if (auto* t = go->GetComponent<engine::Text>()) {
            EXPECT_EQ(t->text.find("editor"), std::string::npos) << t->text;
        }
    }
}

}  // namespace
