// A collider made of triangles. Static and kinematic bodies collide with the
// triangles themselves; a dynamic body (or `convex`) uses their convex hull, because
// a moving concave mesh has no cheap contact test. The triangle tree is built once
// per mesh and kept across scale changes.
#pragma once

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    const MeshData& mesh() const { return mesh_; }
    /// Replaces the triangles; an invalid mesh (see MeshData::IsValid) is refused with a
    /// log line and leaves the collider without a shape.
    void SetMesh(MeshData mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool on);

    /// Reads the common collider properties, "convex" and "mesh": either "plane" (with
    /// optional "size": [width, depth] and "cells": [x, z]) or an object
    /// {"positions": [[x, y, z], ...], "indices": [i, ...]}.
    void Configure(Props& p);

protected:
    std::unique_ptr<ColliderShape> BuildShape(Vec3 scale, bool convexOnly) const override;
    bool concave() const override { return !convex_; }

private:
    MeshData mesh_;
    bool valid_ = false;
    bool convex_ = false;
    // The triangle tree at unit scale, built on first use; Bullet keeps pointers into mesh_.
    mutable std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    mutable std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace engine
