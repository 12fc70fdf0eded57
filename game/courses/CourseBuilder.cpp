/*
 * Turns the children of this object into a snapshot string and back. In edit mode Start encodes
 * the present children and logs the text; otherwise it clears them and rebuilds the course from
 * testDataString. A piece is stored as a name and a local transform, and loading appends the name
 * to pathCoursePrefab to find its template. Loading also refills listCourseObjects with the new
 * objects tagged "CourseObject".
 */
#include "game/courses/CourseBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "game/courses/CourseSnapshot.h"

namespace {

// Searches the template's whole tree, so a camera may sit at any depth. It works on the prefab
// data, which lets loading refuse a piece before anything is created.
bool PrefabHasCamera(const engine::PrefabNode& node) {
    for (const auto& c : node.components) {
        if (c.type == "Camera") return true;
    }
    for (const auto& child : node.children) {
        if (PrefabHasCamera(child)) return true;
    }
    return false;
}

void ApplyLocal(engine::Transform& t, engine::Vec3 position, engine::Vec3 rotation, engine::Vec3 scale) {
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(rotation);
    t.SetLocalScale(scale);
}

}  // namespace

void CourseBuilder::Configure(engine::Props& props) {
    props.Bool("isEditMode", isEditMode);
    props.Int("holeNumber", holeNumber);
    props.String("testDataString", testDataString);
}

void CourseBuilder::Start() {
    if (isEditMode) {
        OutputCourseData();
    } else {
        // The old children go first, so the loaded course does not stand among them.
        RemoveAllCourseObjectsUnderThisObject();
        LoadCourseData();
    }
}

// Depth first, with a parent before its children. Saving and loading both use this search, so the
// stored camera transform goes back to the first camera found in the same order.
engine::GameObject* CourseBuilder::FindCamera(engine::GameObject& root) {
    if (root.GetComponentByName("Camera")) return &root;
    for (engine::Transform* child : root.transform().children()) {
        if (engine::GameObject* found = FindCamera(child->gameObject())) return found;
    }
    return nullptr;
}

void CourseBuilder::OutputCourseData() {
    std::vector<SnapshotPiece> pieces;
    for (engine::Transform* child : transform().children()) {
        // A destroyed child can still be in the list and must not end up in the snapshot.
        if (child->gameObject().isDestroyed()) continue;
        SnapshotPiece p;
        p.name = CourseSnapshot::CutName(child->gameObject().name());
        p.position = child->localPosition();
        p.rotation = child->localEulerAngles();
        p.scale = child->localScale();
        // Compared after CutName, so the camera piece is recognised by its shortened name.
        if (p.name == nameOfCourseCamera) {
            p.hasCamera = true;
            if (engine::GameObject* cam = FindCamera(child->gameObject())) {
                p.cameraPosition = cam->transform().localPosition();
                p.cameraRotation = cam->transform().localEulerAngles();
                p.cameraScale = cam->transform().localScale();
            }
        }
        pieces.push_back(std::move(p));
    }
    outputDataString = CourseSnapshot::Encode(pieces);
    engine::Log::Line("courses", outputDataString);
}

bool CourseBuilder::LoadCourseData() {
    lastError_.clear();
    // No snapshot counts as success: nothing is built and listCourseObjects keeps its content.
    if (testDataString.empty()) return true;
    listCourseObjects.clear();
    std::string error;
    auto pieces = CourseSnapshot::Decode(testDataString, error);
    std::vector<const engine::Prefab*> prefabs;
    if (pieces) {
        // Every template is looked up before the first is instantiated, so an error in piece 4
        // leaves no half-built course. The loop stops at the first error, and the number in the
        // message counts from 0.
        for (size_t i = 0; i < pieces->size() && error.empty(); ++i) {
            const SnapshotPiece& p = (*pieces)[i];
            const engine::Prefab* prefab = world().resources().LoadPrefab(pathCoursePrefab + p.name);
            if (!prefab) {
                error = "piece " + std::to_string(i) + ": no template \"" + pathCoursePrefab + p.name + "\"";
            } else if (p.hasCamera && !PrefabHasCamera(prefab->root)) {
                error = "piece " + std::to_string(i) + ": template \"" + pathCoursePrefab + p.name + "\" has no camera";
            }
            // One entry per piece, in order, so prefabs[i] belongs to piece i below. A null entry
            // is never used, because its error ends the load first.
            prefabs.push_back(prefab);
        }
    }
    if (!error.empty()) {
        lastError_ = "snapshot: " + error;
        engine::Log::Line("courses", lastError_);
        return false;
    }
    for (size_t i = 0; i < pieces->size(); ++i) {
        const SnapshotPiece& p = (*pieces)[i];
        engine::GameObject& go = world().Instantiate(*prefabs[i], &transform());
        // Position, rotation and scale are local to this object, as they were when saved, so the
        // course moves with its parent.
        ApplyLocal(go.transform(), p.position, p.rotation, p.scale);
        if (p.hasCamera) {
            if (engine::GameObject* cam = FindCamera(go)) {
                ApplyLocal(cam->transform(), p.cameraPosition, p.cameraRotation, p.cameraScale);
            }
        }
        if (go.CompareTag("CourseObject")) listCourseObjects.push_back(&go);
    }
    return true;
}

void CourseBuilder::RemoveAllCourseObjectsUnderThisObject() {
    for (engine::Transform* child : transform().children()) world().Destroy(child->gameObject());
}

// Rebuilds the list from the direct children only; tagged objects deeper down are not collected.
void CourseBuilder::SetAllCouseObjectsToList() {
    listCourseObjects.clear();
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& go = child->gameObject();
        if (!go.isDestroyed() && go.CompareTag("CourseObject")) listCourseObjects.push_back(&go);
    }
}
