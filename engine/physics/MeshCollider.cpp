/*
 * Holds a triangle mesh and gives Bullet either its convex hull or the triangles themselves. The
 * mesh comes from SetMesh or Configure, and valid_ tells BuildShape whether there is anything to
 * build. The triangle tree is made on first need and points into mesh_ through triangles_, so
 * mesh_, triangles_ and tree_ depend on each other in that order.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

namespace {

constexpr float kHullMargin = 0.02f;

// `a` may already be overwritten when `b` fails, so callers must not use either value after a
// false result.
bool ReadPair(const nlohmann::json& v, float& a, float& b) {
    return v.is_array() && v.size() == 2 && Props::FiniteFloat(v[0], a) && Props::FiniteFloat(v[1], b);
}

// {"positions": [[x, y, z], ...], "indices": [i, ...]}
bool ReadTriangles(const nlohmann::json& v, MeshData& out) {
    // Exactly the two expected keys are accepted; an extra one makes the whole object invalid.
    if (!v.is_object() || v.size() != 2) return false;
    auto pos = v.find("positions");
    auto idx = v.find("indices");
    if (pos == v.end() || idx == v.end() || !pos->is_array() || !idx->is_array()) return false;
    // Filled separately so that `out` is untouched unless every check passes.
    MeshData m;
    for (const auto& p : *pos) {
        Vec3 at;
        if (!p.is_array() || p.size() != 3 || !Props::FiniteFloat(p[0], at.x) || !Props::FiniteFloat(p[1], at.y) ||
            !Props::FiniteFloat(p[2], at.z)) {
            return false;
        }
        m.positions.push_back(at);
    }
    for (const auto& i : *idx) {
        // Refuses negative numbers and fractions, and also a whole number written as 2.0.
        if (!i.is_number_unsigned()) return false;
        const auto n = i.get<uint64_t>();
        // Compared in 64 bits before narrowing: 4294967296 would turn into index 0 as a uint32_t.
        if (n >= m.positions.size()) return false;
        m.indices.push_back(static_cast<uint32_t>(n));
    }
    if (!m.IsValid()) return false;
    out = std::move(m);
    return true;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the Bullet
// types that the unique_ptr members must be able to delete.
MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(MeshData mesh) {
    NotifyShapeChanging();
    // The tree goes first because it refers to triangles_, which in turn points into the arrays of
    // mesh_ replaced below.
    tree_.reset();
    triangles_.reset();
    valid_ = mesh.IsValid();
    if (!valid_) {
        Log::Line("physics", "MeshCollider on '", gameObject().name(), "': mesh refused (", mesh.positions.size(),
                  " positions, ", mesh.indices.size(), " indices, some out of range or not whole triangles)");
        mesh = MeshData{};
    }
    mesh_ = std::move(mesh);
}

void MeshCollider::SetConvex(bool on) {
    if (on == convex_) return;
    NotifyShapeChanging();
    convex_ = on;
}

std::unique_ptr<ColliderShape> MeshCollider::BuildShape(Vec3 scale, bool convexOnly) const {
    auto out = std::make_unique<ColliderShape>();
    // Returns a ColliderShape whose `shape` is null, which stands for no usable shape.
    if (!valid_) return out;
    if (convexOnly || convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale is baked into the points. Passing false puts off the bounds update, which
        // recalcLocalAabb then does once for all of them.
        for (const Vec3& p : mesh_.positions) hull->addPoint(ToBt(p * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        btVector3 lo, hi;
        hull->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = hi - lo;
        // The volume of the bounding box stands in for that of the hull, so a slanted or pointed
        // hull weighs in with more than it fills.
        out->volume = e.x() * e.y() * e.z();
        out->Own(std::move(hull));
        return out;
    }
    if (!tree_) {
        // Bullet keeps these pointers and copies nothing. The strides are one triangle of three
        // indices and one Vec3, so Vec3 must begin with x, y and z as consecutive btScalar values.
        triangles_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh_.triangleCount()),
            reinterpret_cast<int*>(const_cast<uint32_t*>(mesh_.indices.data())), static_cast<int>(3 * sizeof(uint32_t)),
            static_cast<int>(mesh_.positions.size()), const_cast<btScalar*>(&mesh_.positions.data()->x),
            static_cast<int>(sizeof(Vec3)));
        tree_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, true);
    }
    // At unit scale the tree is lent out without `owned`, so dropping the ColliderShape leaves it
    // alive. Any other scale, such as (2, 1, 1), gets an owned wrapper that refers to the same
    // tree. Volume stays 0 either way.
    if (scale == Vec3(1, 1, 1)) {
        out->shape = tree_.get();  // kept by the collider for every scale
    } else {
        out->Own(std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), ToBt(scale)));
    }
    return out;
}

void MeshCollider::Configure(Props& p) {
    ConfigureCollider(p);
    p.Bool("convex", convex_);
    const nlohmann::json* mesh = p.Raw("mesh");
    const nlohmann::json* size = p.Raw("size");
    const nlohmann::json* cells = p.Raw("cells");
    if (!mesh) {
        if (size || cells) p.Fail("mesh", "given when \"size\" or \"cells\" is");
        return;
    }
    if (mesh->is_string()) {
        if (mesh->get<std::string>() != "plane") {
            p.Fail("mesh", "\"plane\" or an object of \"positions\" and \"indices\"");
            return;
        }
        // Used when "size" or "cells" is absent: 10 by 10 in 10 by 10 cells. Cell counts are read
        // as floats and cut to whole numbers below, so 2.7 gives 2.
        float w = 10, d = 10, cx = 10, cz = 10;
        if (size && (!ReadPair(*size, w, d) || w <= 0 || d <= 0)) {
            p.Fail("size", "[width, depth], both above 0");
            return;
        }
        if (cells && (!ReadPair(*cells, cx, cz) || cx < 1 || cz < 1 || cx > 1000 || cz > 1000)) {
            p.Fail("cells", "[x, z] cell counts from 1 to 1000");
            return;
        }
        mesh_ = MakeGridPlane(w, d, static_cast<int>(cx), static_cast<int>(cz));
        valid_ = true;
        return;
    }
    if (size || cells) {
        p.Fail("mesh", "\"plane\" when \"size\" or \"cells\" is given");
        return;
    }
    MeshData m;
    if (!ReadTriangles(*mesh, m)) {
        p.Fail("mesh", "an object of \"positions\" ([[x, y, z], ...]) and \"indices\" (whole triangles, in range)");
        return;
    }
    mesh_ = std::move(m);
    valid_ = true;
}

}  // namespace engine
