/*
 * Registers two scene builders with the world and builds nothing until one of them is called. Both
 * builders set a fixed time step of 0.006 s and add the sun, then place their pieces. The camera
 * comes last because its position is worked out from what was placed: the centre of the grid in
 * one scene, the tee in the other.
 */
#include "app/PieceGallery.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/CoursePieces.h"

namespace app {

namespace {

using engine::Vec3;

constexpr float kSpacing = 4.5f;
constexpr int kColumns = 3;

void AddCamera(engine::World& w, Vec3 position, Vec3 lookAt, float fov) {
    engine::GameObject& camGo = w.CreateGameObject("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition(position);
    camGo.transform().LookAt(lookAt);
    camGo.AddComponent<engine::Camera>().fieldOfView = fov;
}

void AddSun(engine::World& w) {
    engine::GameObject& sun = w.CreateGameObject("Directional Light");
    sun.transform().SetEulerAngles(Vec3(55, -35, 0));
    sun.AddComponent<engine::Light>();
}

void BuildGallery(engine::World& w) {
    w.time().SetFixedDeltaTime(0.006);
    AddSun(w);
    int i = 0;
    for (std::string_view name : CoursePieces::KnownNames()) {
        // Skipped before the counter moves, so the camera target leaves no hole in the grid.
        if (name == CoursePieces::kCameraTarget) continue;
        const Vec3 at(kSpacing * static_cast<float>(i % kColumns), 0, kSpacing * static_cast<float>(i / kColumns));
        // The crate is a loose body: it gets a floor to stand on.
        const bool loose = name == "Crate";
        if (loose) w.Instantiate("CoursePrefab/Floor", at, engine::Quat(1, 0, 0, 0));
        w.Instantiate(std::string(CoursePieces::kResourceFolder) + std::string(name),
                      at + Vec3(0, loose ? 0.23f : 0.0f, 0), engine::Quat(1, 0, 0, 0));
        ++i;
    }
    // Rounds up so that a part-filled last row counts: 7 pieces give (7 + 2) / 3 = 3 rows, which
    // puts the middle at x 4.5, z 4.5.
    const float rows = static_cast<float>((i + kColumns - 1) / kColumns);
    const Vec3 middle(kSpacing * (kColumns - 1) / 2, 0, kSpacing * (rows - 1) / 2);
    w.Instantiate("Ground/Ground0", middle - Vec3(0, 0, 8), engine::Quat(1, 0, 0, 0));
    AddCamera(w, middle + Vec3(0, 30, -27), middle + Vec3(0, 0, -1.5f), 50);
}

void BuildCoursePreview(engine::World& w) {
    w.time().SetFixedDeltaTime(0.006);
    AddSun(w);
    int course = 1;
    if (const char* env = std::getenv("KELVARIN_PREVIEW_COURSE")) course = std::atoi(env);
    // Text that is not a number comes out of atoi as 0 and so also falls back to course 1.
    if (course < 1 || course > CourseMakeController::courseCount) course = 1;
    auto& maker = w.CreateGameObject("CourseMakeController").AddComponent<CourseMakeController>();
    // MakeCourse counts from 0. On failure the scene stays without backdrop and camera, and the
    // reason goes to the log.
    if (!maker.MakeCourse(course - 1)) {
        engine::Log::Line("PieceGallery", "course ", course, ": ", maker.lastError());
        return;
    }
    // The backdrop the game scene shows for this course block; courses 81 to 100 have none.
    const int block = (course - 1) / 20;
    // Course 80 gives block 3, the last with a backdrop; course 81 gives 4.
    if (block < 4) w.Instantiate("Ground/Ground" + std::to_string(block), Vec3(0), engine::Quat(1, 0, 0, 0));
    // Looked up only after MakeCourse has run; without a tagged tee the view starts at the origin
    // along +z.
    engine::GameObject* tee = w.FindWithTag("start");
    const Vec3 teePos = tee ? tee->transform().position() : Vec3(0);
    const Vec3 forward = tee ? tee->transform().forward() : Vec3(0, 0, 1);
    AddCamera(w, teePos - forward * 2.2f + Vec3(0, 1.3f, 0), teePos + forward * 4.0f, 60);
}

}  // namespace

void RegisterPieceGallery(engine::World& world) {
    world.RegisterScene("PieceGallery", BuildGallery);
    world.RegisterScene("CoursePreview", BuildCoursePreview);
}

}  // namespace app
