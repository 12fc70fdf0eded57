#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Primitives.h"

namespace engine {

namespace {

// Vertex shared by particles and UI. SetFlatAttributes describes this layout to GL as attributes 0
// to 2, so a change here has to be matched there and in the flat shader.
struct FlatVertex {
    Vec3 pos;
    Vec2 uv;
    Vec4 color;
};

// Points float attribute `index` at `count` floats, `offset` bytes into each `stride`-byte element
// of the bound array buffer.
void FloatAttribute(GLuint index, GLint count, size_t stride, size_t offset) {
    // GL takes the offset in a pointer parameter and, with an array buffer bound, reads it as a
    // byte count. The call also records which buffer is bound, so the right one must be bound
    // beforehand.
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offset));
}

// Enabling is remembered by the vertex array object, so it is done once at set-up. BindInstances
// later moves the pointers alone.
void EnabledFloatAttribute(GLuint index, GLint count, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    FloatAttribute(index, count, stride, offset);
}

void SetFlatAttributes() {
    EnabledFloatAttribute(0, 3, sizeof(FlatVertex), offsetof(FlatVertex, pos));
    EnabledFloatAttribute(1, 2, sizeof(FlatVertex), offsetof(FlatVertex, uv));
    EnabledFloatAttribute(2, 4, sizeof(FlatVertex), offsetof(FlatVertex, color));
}

}  // namespace

// Asks the driver by name on every call. An unknown or unused name gives -1, which the glUniform
// calls silently ignore.
int GlRenderBackend::Program::Loc(const char* name) const { return glGetUniformLocation(id, name); }

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error) {
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
    // Init reports failure through error instead of throwing; the partly built object is then
    // destroyed on return.
    if (!b->Init(error)) return nullptr;
    return b;
}

bool GlRenderBackend::Init(std::string& error) {
    if (!epoxy_is_desktop_gl() && epoxy_gl_version() < 30) {
        error = "OpenGL ES 3.0 is not available";
        return false;
    }
    if (!(flat_.id = glsl::LinkProgram(glsl::kFlatVertex, glsl::kFlatFragment, error))) return false;

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glGenBuffers(1, &flatIbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIbo_);
    SetFlatAttributes();
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Sampled like UI textures (linear, clamped): software renderers compile one shader
    // variant per sampler state, so fewer distinct states save their memory.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "shadow map framebuffer is incomplete";
        return false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    uiAtlas_ = std::make_unique<GlUiAtlas>();
    return true;
}

// Each delete is a GL call, so the context must still exist and be current when the backend is
// destroyed.
GlRenderBackend::~GlRenderBackend() {
    uiAtlas_.reset();
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    for (GLuint p : {mesh_.id, shadow_.id, sky_.id, flat_.id}) {
        if (p) glDeleteProgram(p);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &flatVbo_);
    glDeleteBuffers(1, &flatIbo_);
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteTextures(1, &whiteTex_);
    if (cubeTex_) glDeleteTextures(1, &cubeTex_);
}

GlRenderBackend::GpuMesh* GlRenderBackend::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    // A freed mesh's address can come back for a new one; the weak reference tells them apart.
    if (it != meshes_.end() && it->second.owner.lock() == mesh) return &it->second;
    if (it != meshes_.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    GpuMesh g;
    g.owner = mesh;
    g.indexCount = static_cast<int>(mesh->indices().size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    EnabledFloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    EnabledFloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    EnabledFloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    // Instance attributes come from the shared instance buffer, re-pointed per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint a = 3; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return &(meshes_[mesh.get()] = g);
}

uint32_t GlRenderBackend::TextureFor(const std::shared_ptr<const Texture>& tex) {
    if (!tex || tex->image().empty()) return whiteTex_;
    auto it = textures_.find(tex.get());
    if (it != textures_.end() && it->second.owner.lock() == tex) return it->second.id;
    if (it != textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    GpuTexture g;
    g.owner = tex;
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Bitmaps keep the top row first; GL's first row is v = 0, the bottom of the picture.
    const Bitmap img = tex->image().FlippedVertically();
    const GLenum fmt = img.channels == 3 ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fmt), img.width, img.height, 0, fmt, GL_UNSIGNED_BYTE,
                 img.pixels.data());
    const bool repeat = tex->wrap() == Texture::Wrap::Repeat;
    const bool linear = tex->filter() == Texture::Filter::Linear;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    if (repeat && linear) {
        // The levels are filtered here rather than by glGenerateMipmap: software GL renders
        // each level through a blit whose shaders it compiles on first use, over 100 ms of
        // the first frame that shows a tiled texture; a box filter of a few small pictures
        // costs well under a millisecond.
        Bitmap level = img;
        for (GLint l = 1; level.width > 1 || level.height > 1; ++l) {
            level = level.HalvedBox();
            glTexImage2D(GL_TEXTURE_2D, l, static_cast<GLint>(fmt), level.width, level.height, 0, fmt, GL_UNSIGNED_BYTE,
                         level.pixels.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    textures_[tex.get()] = g;
    return g.id;
}

uint32_t GlRenderBackend::CubeFor(const std::shared_ptr<const CubeMap>& cube) {
    if (cubeTex_ && cubeOwner_.lock() == cube) return cubeTex_;
    if (!cubeTex_) glGenTextures(1, &cubeTex_);
    cubeOwner_ = cube;
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTex_);
    for (int f = 0; f < 6; ++f) {
        const Bitmap& img = cube->faces[f];
        const GLenum fmt = img.channels == 3 ? GL_RGB : GL_RGBA;
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, static_cast<GLint>(fmt), img.width, img.height, 0, fmt,
                     GL_UNSIGNED_BYTE, img.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return cubeTex_;
}

// Frees the GPU copies whose CPU object no longer exists. BeginFrame calls it between draws, when
// no pointer obtained from MeshFor is still in use.
void GlRenderBackend::ReleaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the iterator is advanced by hand only when nothing
            // was removed.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// A software renderer compiles each shader once per combination of pipeline state and
// sampler kinds, on the first draw that needs it: a few milliseconds each, a dozen of them
// in the first frame of a 3-D scene. The first frames of a run (the launch's black wait)
// draw one small view each of the common combinations into a single pixel, which the
// frame's clear then wipes, so a scene that comes later finds them compiled.
void GlRenderBackend::WarmUpStep(int step) {
    // The box and the textures die when this step returns, so their GPU copies expire and a later
    // purge in BeginFrame removes them.
    const auto box = std::make_shared<const Mesh>(primitives::Box());
    const auto tex = [](Texture::Wrap wrap, Texture::Filter filter) {
        return std::make_shared<const Texture>(Bitmap(4, 4, 4, Vec4(1)), wrap, filter);
    };
    RenderView v;
    v.viewport = PixelRect{0, 0, 1, 1};
    v.projection = glm::perspective(1.0f, 1.0f, 0.1f, 100.0f);
    v.view = glm::lookAt(Vec3(0, 0, -3), Vec3(0), Vec3(0, 1, 0));
    v.light.enabled = true;
    v.light.shadows = true;
    InstanceData one;
    v.shadowCasters.push_back({box, nullptr, true, true, {one}});
    // One texture kind per step: none, repeating with mipmaps, repeating nearest, and clamped
    // linear. Each is drawn once opaque and once blended.
    const std::shared_ptr<const Texture> kinds[] = {nullptr, tex(Texture::Wrap::Repeat, Texture::Filter::Linear),
                                                    tex(Texture::Wrap::Repeat, Texture::Filter::Nearest),
                                                    tex(Texture::Wrap::Clamp, Texture::Filter::Linear)};
    const std::shared_ptr<const Texture>& kind = kinds[step % 4];
    v.opaque.push_back({box, kind, true, true, {one}});
    v.blended.push_back({box, kind, true, true, {one}});
    // Particles are drawn untextured, so a single step covers their state.
    if (step == 0) v.particles.push_back({Vec3(0), 0.5f, Vec4(1)});
    DrawView(v);
    drawCalls_ = 0;
}

void GlRenderBackend::BeginFrame(int w, int h) {
    // At least 1, so that the orthographic matrix in DrawUi does not divide by a zero side.
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Runs steps 0 to 3 in the first four frames. It comes before the clear below, which removes
    // the pixel it drew.
    if (warmUpStep_ < 4) WarmUpStep(warmUpStep_++);
    drawCalls_ = 0;
    // Moving objects make last frame's shadow map stale. Resetting after the warm-up also keeps
    // its map from being taken for the scene's.
    shadowValid_ = false;
    // A copy whose owner is gone can linger for up to 30 frames, in exchange for not walking both
    // caches every frame.
    if (++framesSincePurge_ >= 30) {
        framesSincePurge_ = 0;
        ReleaseUnused();
        uiAtlas_->ReleaseUnused();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear respects the scissor rectangle and the depth mask, so a leftover of either would
    // leave part of the screen or the depth buffer uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::UploadInstances(const std::vector<DrawBatch>& batches) {
    instanceScratch_.clear();
    for (const DrawBatch& b : batches)
        instanceScratch_.insert(instanceScratch_.end(), b.instances.begin(), b.instances.end());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(InstanceData)),
                 instanceScratch_.data(), GL_STREAM_DRAW);
}

// Points the instance attributes at element first of the shared buffer. OpenGL ES 3.0 has no draw
// call with a base instance, so the pointers move instead: after a batch of 3 instances the next
// one starts at 3 * sizeof(InstanceData). The mesh's vertex array must be bound, since it stores
// these pointers.
void GlRenderBackend::BindInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = first * sizeof(InstanceData);
    for (GLuint col = 0; col < 4; ++col) {
        // A matrix attribute occupies one slot per column, so each column is pointed at
        // separately.
        FloatAttribute(3 + col, 4, sizeof(InstanceData), base + offsetof(InstanceData, model) + col * sizeof(Vec4));
    }
    FloatAttribute(7, 4, sizeof(InstanceData), base + offsetof(InstanceData, color));
    FloatAttribute(8, 4, sizeof(InstanceData), base + offsetof(InstanceData, uvTransform));
    for (GLuint col = 0; col < 3; ++col) {
        FloatAttribute(9 + col, 3, sizeof(InstanceData),
                       base + offsetof(InstanceData, normalMatrix) + col * sizeof(glm::vec3));
    }
}

void GlRenderBackend::DrawShadowMap(const RenderView& v) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Only the faces turned away from the light go into the map: closed pieces still
    // cast in full, and the lit faces do not shadow themselves (no acne).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.Loc("uShadowVP"), 1, GL_FALSE, glm::value_ptr(v.light.shadowViewProjection));
    UploadInstances(v.shadowCasters);
    size_t first = 0;
    for (const DrawBatch& b : v.shadowCasters) {
        GpuMesh* g = MeshFor(b.mesh);
        glBindVertexArray(g->vao);
        BindInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++drawCalls_;
        first += b.instances.size();
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderBackend::DrawSky(const RenderView& v) {
    // A cube map sky without a picture falls back to the three gradient colours.
    const bool cube = v.sky.kind == SkyKind::CubeMap && v.sky.cubeMap;
    glUseProgram(sky_.id);
    // The inverse takes clip-space positions back to the world, from which a view direction can be
    // found for each pixel.
    const Mat4 inv = glm::inverse(v.projection * v.view);
    glUniformMatrix4fv(sky_.Loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.Loc("uCameraPos"), 1, glm::value_ptr(v.cameraPosition));
    glUniform1i(sky_.Loc("uUseCube"), cube ? 1 : 0);
    glUniform4fv(sky_.Loc("uTop"), 1, glm::value_ptr(v.sky.top));
    glUniform4fv(sky_.Loc("uHorizon"), 1, glm::value_ptr(v.sky.horizon));
    glUniform4fv(sky_.Loc("uBottom"), 1, glm::value_ptr(v.sky.bottom));
    // Unit 2 keeps the cube map apart from the mesh pass, which uses units 0 and 1. Unit 0 is made
    // active again because TextureFor and the draws bind to the active unit.
    glActiveTexture(GL_TEXTURE2);
    if (cube) glBindTexture(GL_TEXTURE_CUBE_MAP, CubeFor(v.sky.cubeMap));
    glUniform1i(sky_.Loc("uCube"), 2);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value of 1, so a strict less-than test would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    // No attributes are enabled, so the vertex shader has to make the three corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glBindVertexArray(0);
}

void GlRenderBackend::DrawBatches(const RenderView& v, const std::vector<DrawBatch>& batches, bool blended) {
    if (batches.empty()) return;
    glUseProgram(mesh_.id);
    const Mat4 vp = v.projection * v.view;
    glUniformMatrix4fv(mesh_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(mesh_.Loc("uShadowVP"), 1, GL_FALSE, glm::value_ptr(v.light.shadowViewProjection));
    glUniform3fv(mesh_.Loc("uLightDir"), 1, glm::value_ptr(v.light.direction));
    const Vec3 lightColor = v.light.enabled ? v.light.color : Vec3(0);
    glUniform3fv(mesh_.Loc("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(mesh_.Loc("uAmbient"), 1, glm::value_ptr(v.ambient));
    glUniform1f(mesh_.Loc("uShadowStrength"), v.light.shadowStrength);
    glUniform1i(mesh_.Loc("uTex"), 0);
    glUniform1i(mesh_.Loc("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    const int useTexLoc = mesh_.Loc("uUseTex"), litLoc = mesh_.Loc("uLit"), shadowsLoc = mesh_.Loc("uShadows");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles wind so that cross(b - a, c - a) points outwards; under this left-handed
    // view and projection that is clockwise on screen.
    glFrontFace(GL_CW);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    UploadInstances(batches);
    size_t first = 0;
    for (const DrawBatch& b : batches) {
        GpuMesh* g = MeshFor(b.mesh);
        glUniform1i(useTexLoc, b.texture ? 1 : 0);
        glUniform1i(litLoc, b.lit ? 1 : 0);
        glUniform1i(shadowsLoc, (v.light.shadows && b.receiveShadows) ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glBindVertexArray(g->vao);
        BindInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++drawCalls_;
        first += b.instances.size();
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::DrawParticles(const RenderView& v) {
    if (v.particles.empty()) return;
    // Billboards face the camera: their corners span the camera's right and up axes.
    const Mat4 camWorld = glm::inverse(v.view);
    const Vec3 right(camWorld[0]), up(camWorld[1]);
    std::vector<FlatVertex> verts;
    std::vector<uint32_t> idx;
    verts.reserve(v.particles.size() * 4);
    idx.reserve(v.particles.size() * 6);
    for (const ParticleQuad& p : v.particles) {
        const uint32_t base = static_cast<uint32_t>(verts.size());
        const Vec3 r = right * p.size, u = up * p.size;
        verts.push_back({p.position - r - u, {0, 0}, p.color});
        verts.push_back({p.position + r - u, {1, 0}, p.color});
        verts.push_back({p.position + r + u, {1, 1}, p.color});
        verts.push_back({p.position - r + u, {0, 1}, p.color});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glUseProgram(flat_.id);
    const Mat4 vp = v.projection * v.view;
    glUniformMatrix4fv(flat_.Loc("uMVP"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(flat_.Loc("uUseTex"), 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FlatVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// The 3-D programs are linked at the first 3-D view rather than at start-up: the UI's
// program is all a launch's first frames need, and the rest then links during its wait
// (the first frames' warm-up draws a view).
bool GlRenderBackend::LinkScenePrograms() {
    if (mesh_.id && shadow_.id && sky_.id) return true;
    if (sceneProgramsFailed_) return false;
    std::string error;
    // Programs already linked are kept, and the chain stops at the first failure, so error
    // describes that one.
    if ((mesh_.id || (mesh_.id = glsl::LinkProgram(glsl::kMeshVertex, glsl::kMeshFragment, error))) &&
        (shadow_.id || (shadow_.id = glsl::LinkProgram(glsl::kShadowVertex, glsl::kShadowFragment, error))) &&
        (sky_.id || (sky_.id = glsl::LinkProgram(glsl::kSkyVertex, glsl::kSkyFragment, error)))) {
        return true;
    }
    // Remembering the failure avoids relinking, and logging the same line, for every view of every
    // frame.
    sceneProgramsFailed_ = true;
    Log::Line("render", "3-D views are not drawn: ", error);
    return false;
}

void GlRenderBackend::DrawView(const RenderView& v) {
    if (v.viewport.width <= 0 || v.viewport.height <= 0) return;
    if (!LinkScenePrograms()) return;
    // Every camera sees the same casters; a map already drawn this frame for the same
    // light box serves the later cameras too.
    if (v.light.shadows && !v.shadowCasters.empty() &&
        (!shadowValid_ || v.light.shadowViewProjection != lastShadowMatrix_)) {
        DrawShadowMap(v);
        shadowValid_ = true;
        // Kept so that a camera with a different light box redraws the map. When two boxes
        // alternate between cameras, each switch costs a redraw.
        lastShadowMatrix_ = v.light.shadowViewProjection;
    }
    glViewport(v.viewport.x, v.viewport.y, v.viewport.width, v.viewport.height);
    // The viewport does not limit glClear, so without the scissor one camera's clear would wipe
    // the whole screen.
    glScissor(v.viewport.x, v.viewport.y, v.viewport.width, v.viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (v.clearFlags) {
        case CameraClearFlags::Skybox:
            // Colour is left alone here because DrawSky later paints every pixel that the opaque
            // pieces do not cover.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            // The depth of earlier cameras stays too, so this camera's objects can be hidden
            // behind theirs.
            break;
    }
    DrawBatches(v, v.opaque, false);
    // The sky goes in after the opaque pieces, on the far plane behind them, so the depth
    // test skips the pixels they cover (the ground alone hides a good part of the screen).
    if (v.clearFlags == CameraClearFlags::Skybox) DrawSky(v);
    // Blending mixes with what is already on the screen, so the sky and the solid pieces must be
    // there first.
    DrawBatches(v, v.blended, true);
    DrawParticles(v);
    glDisable(GL_SCISSOR_TEST);
}

// UI quads mostly come from many small textures (every label has its own); those
// live in the atlas, so their uvs are moved into it and runs of commands that then
// share the atlas and a clip rectangle become one draw.
void GlRenderBackend::DrawUi(const UiDrawList& list) {
    if (list.empty()) return;
    std::vector<Vec2> uvs;
    uvs.reserve(list.vertices().size());
    for (const UiVertex& u : list.vertices()) uvs.push_back(u.uv);
    const std::vector<uint32_t> texOf =
        uiAtlas_->Assign(list, uvs, [this](const std::shared_ptr<const Texture>& t) { return TextureFor(t); });
    std::vector<FlatVertex> verts;
    verts.reserve(uvs.size());
    for (size_t i = 0; i < uvs.size(); ++i) {
        const UiVertex& u = list.vertices()[i];
        verts.push_back({Vec3(u.position, 0), uvs[i], u.color});
    }
    const auto& cmds = list.commands();
    const auto& idx = list.indices();
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flat_.id);
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
    glUniformMatrix4fv(flat_.Loc("uMVP"), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(flat_.Loc("uTex"), 0);
    glUniform1i(flat_.Loc("uUseTex"), 1);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FlatVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    auto sameClip = [](const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
    };
    for (size_t i = 0; i < cmds.size();) {
        size_t j = i + 1;
        while (j < cmds.size() && texOf[j] == texOf[i] && sameClip(cmds[j].clip, cmds[i].clip)) ++j;
        const auto& clip = cmds[i].clip;
        const uint32_t first = cmds[i].firstIndex;
        const uint32_t count = cmds[j - 1].firstIndex + cmds[j - 1].indexCount - first;
        if (clip && (clip->width <= 0 || clip->height <= 0)) {
            i = j;
            continue;
        }
        if (clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(clip->x, clip->y, clip->width, clip->height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, texOf[i]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
        ++drawCalls_;
        i = j;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Reads a rectangle of the screen, measured from the bottom left, into an RGB image with the top
// row first. Both sides must be positive. It has to run before the buffers are swapped, as the
// back buffer's contents are undefined afterwards.
std::optional<Bitmap> GlRenderBackend::ReadPixels(const PixelRect& r) {
    // RGBA bytes are the read format that OpenGL ES guarantees for ordinary colour buffers, so
    // alpha is fetched here and dropped while copying.
    std::vector<uint8_t> rgba(static_cast<size_t>(r.width) * r.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    while (glGetError() != GL_NO_ERROR) {
    }  // only the read's own error counts below
    glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Line("render", "reading the screen failed");
        return std::nullopt;
    }
    Bitmap img(r.width, r.height, 3);
    for (int y = 0; y < r.height; ++y) {
        // GL hands the bottom row first; images keep the top row first.
        const uint8_t* src = &rgba[static_cast<size_t>(r.height - 1 - y) * r.width * 4];
        uint8_t* dst = &img.pixels[static_cast<size_t>(y) * r.width * 3];
        for (int x = 0; x < r.width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return img;
}

}  // namespace engine
