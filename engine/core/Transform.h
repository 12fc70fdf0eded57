// Position, rotation and scale of a GameObject within its parent's space. The
// hierarchy links are non-owning: the World owns every GameObject, and a
// Transform's parent and children are other objects' transforms.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    /// Local rotation as Euler degrees in [0, 360).
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    /// Product of the scales up the hierarchy (exact when no parent is rotated and skewed).
    Vec3 lossyScale() const;
    /// Sets world position and rotation in one step.
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

    enum class Space { Self, World };
    /// Rotates by Euler degrees, about local axes (Self) or world axes.
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Rotates by an angle in degrees about an axis through a world point.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 delta, Space space = Space::Self);
    /// Turns forward towards a world point.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr: to the root). With worldPositionStays the world pose is kept.
    /// A parent inside this transform's own subtree is refused.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    /// Finds a descendant by a "/"-separated path of names, active or not.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    /// Bumped whenever this transform's world pose may have changed; physics uses it
    /// to tell moved colliders from still ones.
    uint64_t changeStamp() const { return changeStamp_; }

private:
    friend class World;
    void MarkWorldDirty();
    void DetachFromParent();

    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    uint64_t changeStamp_ = 1;
};

}  // namespace engine
