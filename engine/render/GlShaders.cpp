/*
 * Builds GL programs from GLSL text and holds the sources for meshes, their shadow depth, the sky
 * and flat triangles. LinkProgram sends both stages through Compile, and the first step that fails
 * leaves its log in the error string. Attribute locations are fixed in the sources, so vertex
 * layouts set up elsewhere must use the same numbers. The sky needs no vertex attributes, as its
 * three corners come from gl_VertexID.
 */
#include "engine/render/GlShaders.h"

#include <epoxy/gl.h>

namespace engine::glsl {

namespace {

// Needs a current context. A failed shader is deleted here, so a result of 0 leaves the caller
// nothing to free. The log is cut to fit its buffer, which starts zeroed so that it is a valid
// string even if the driver writes nothing.
GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The caller owns the returned program. On success the error string is left as it was, so test the
// result and not the string.
uint32_t LinkProgram(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps an attached shader alive until its program goes, so deleting both now is enough for
    // the success and the failure path alike.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Each matrix takes one location per column. Normals have their own matrix because the model
// matrix would tilt them under uneven scale. aUvT holds the offset in xy and the scale in zw:
// (0.5, 0, 0.5, 1) maps u from 0..1 to 0.5..1.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvT;
layout(location = 9) in vec3 aN0;
layout(location = 10) in vec3 aN1;
layout(location = 11) in vec3 aN2;
uniform mat4 uViewProj;
uniform mat4 uShadowVP;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    vNormal = mat3(aN0, aN1, aN2) * aNormal;
    vUv = aUv * aUvT.zw + aUvT.xy;
    vColor = aColor;
    vShadowPos = uShadowVP * w;
    gl_Position = uViewProj * w;
}
)";

// uLightDir points from the light towards the scene, hence the minus sign. Points outside the
// shadow map count as lit. The depth bias grows from 0.0015 facing the light to 0.0045 edge-on,
// where self-shadowing is worst. Shadow dims only the directional part: at strength 0.6 a fully
// shadowed point keeps 0.4 of it, plus all the ambient light.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform bool uUseTex;
uniform bool uLit;
uniform bool uShadows;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uUseTex) c *= texture(uTex, vUv);
    if (uLit) {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        float lightAmount = 1.0;
        if (uShadows) {
            vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
            if (p.z < 1.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0) {
                float bias = 0.0015 + 0.003 * (1.0 - ndl);
                lightAmount = texture(uShadowMap, vec3(p.xy, p.z - bias));
            }
            lightAmount = mix(1.0, lightAmount, uShadowStrength);
        }
        c.rgb *= uAmbient + uLightColor * ndl * lightAmount;
    }
    oColor = c;
}
)";

// Positions and matrix columns use the same locations as in the mesh program, and the transform is
// the same, so stored depths can be compared with vShadowPos.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uShadowVP;
void main() {
    gl_Position = uShadowVP * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0));
}
)";

// Depth is written without any shader output, so the body stays empty.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The view ray through a pixel is linear across the screen (far-plane points are an
// affine image of the screen), so it is made per corner and interpolated; the fragment
// stage only normalises it. Square roots shape the gradient: far cheaper than pow in
// a software renderer, where the sky costs a full screen of fragments.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The cube lookup ignores the length of the ray, but the gradient needs the unit vector's height.
// A height of 0.25 gives a mix of 0.5, already halfway from horizon to top.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform bool uUseCube;
uniform samplerCube uCube;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 oColor;
void main() {
    if (uUseCube) {
        oColor = texture(uCube, vRay);
        return;
    }
    float y = vRay.y * inversesqrt(dot(vRay, vRay));
    oColor = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uBottom, sqrt(-y));
}
)";

const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// The texture multiplies the vertex colour, so sampling a white texel gives the same result as
// uUseTex off.
const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform bool uUseTex;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uUseTex) c *= texture(uTex, vUv);
    oColor = c;
}
)";

}  // namespace engine::glsl
