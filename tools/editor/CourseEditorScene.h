// The course editor scene "CourseEditor": the author's camera over a 1-unit ground grid,
// the course camera "CourseCamera" (shown with the camera switch), the scene's course
// builder in editor mode, the CourseEditorController and the LayoutTools, and the
// editor's interface: the command bar along the top, the palette of every piece
// template on the left, the course and selection fields on the right, the message line
// at the bottom, and the play-test controls and result panels. Object names are
// stable; tests and the window test find them by path ("EditorCanvas/Top/Save").
#pragma once

namespace engine {
class World;
}

class CourseEditorScene {
public:
    /// Registers "CourseEditor" with the world.
    static void Register(engine::World& world);
    /// Builds the scene's objects into the world (what loading "CourseEditor" does).
    static void Build(engine::World& world);
};
