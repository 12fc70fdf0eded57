/*
 * Keeps a local pose per object and derives world values by walking up the parent links. The world
 * matrix is a cache: a change to the local pose or the parent marks the whole subtree dirty, and
 * the next read rebuilds it. World-space setters first convert their input into the parent's
 * space, then store it as local values. Re-parenting updates both sides of the link before the
 * owner is told.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// Does not stop at children that are already dirty, because changeStamp_ has to rise for every
// descendant on each change.
void Transform::MarkWorldDirty() {
    worldDirty_ = true;
    ++changeStamp_;
    for (Transform* c : children_) c->MarkWorldDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Renormalised on each write so that repeated products, as from Rotate, do not drift away from
    // unit length.
    localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkWorldDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Read right to left: scale, then rotate, then translate. With scale 2, no rotation and
        // position (5,0,0), the local point (1,0,0) lands at (7,0,0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        // The parent refreshes its own cache inside this call, so a dirty chain is rebuilt from
        // the topmost dirty ancestor downwards.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// Composed from quaternions rather than taken from the matrix, so scale never enters the result.
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Solves parent rotation * local = q for the local part.
void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    // Both fields are written directly, so the subtree is marked dirty once instead of once per
    // setter.
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    MarkWorldDirty();
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f)); }

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    const Quat delta = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // On the right, delta acts in the object's own axes; on the left of the world rotation, as
        // below, it acts in world axes.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return;
    const Quat q = glm::angleAxis(glm::radians(degrees), axis / len);
    // Both arguments are computed from the old pose before anything is written. Turning (1,0,0) by
    // 90 degrees about the Y axis through the origin gives (0,0,-1).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::Translate(Vec3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

// Counts a transform as a child of itself, which is how SetParent also refuses to make an object
// its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Keeps the order of the remaining siblings. The pose and the dirty flag are left to the
    // caller.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    if (newParent && newParent->IsChildOf(*this)) return false;
    // The world pose must be read before unlinking, while it still follows from the old parent.
    const Vec3 p = position();
    const Quat r = rotation();
    const Vec3 s = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(p);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * r);
            // World scale 3 under a parent of scale 2 gives a local scale of 1.5.
            localScale_ = s / parent_->lossyScale();
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
    }
    // Needed even when the local values were kept, since the same local pose means another world
    // pose under a new parent.
    MarkWorldDirty();
    owner_.OnParentChanged();
    return true;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// An empty path returns this transform. At each level the first child with the name is taken and
// there is no backtracking, so a second sibling of the same name is never searched.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        // "Arm/Hand" leaves "Hand" for the next round; a slash at the end leaves nothing and is
        // ignored.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace engine
