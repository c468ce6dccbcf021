#pragma once

// GLSL 3.30 core sources of the renderer's programs.

namespace engine::glsl {

// Lit or unlit colour, times "_MainTex" when set, plus the emissive colour, with the curved-world bend: a vertex at view depth z moves by
// _QOffset * (z / _Dist)^2 in view space (when _Dist > 0), so the road ahead bends
// away while what is near stays put. Fog is linear in view depth. Drawn instanced: each
// instance brings its model matrix as attributes 3-6 and its normal matrix as 7-9 (one
// column each).
inline constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uQOffset;
uniform float uDist;
out vec3 vNormal;
out vec2 vUv;
out float vDepth;
void main() {
    vUv = aUv;
    vec4 viewPos = uView * (aModel * vec4(aPosition, 1.0));
    if (uDist > 0.0) {
        float bend = viewPos.z / uDist;
        viewPos.xyz += uQOffset.xyz * bend * bend;
    }
    vNormal = aNormalMatrix * aNormal;
    vDepth = -viewPos.z;
    gl_Position = uProjection * viewPos;
}
)";

inline constexpr const char* kSurfaceFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in float vDepth;
uniform vec4 uColor;
uniform bool uHasTex;
uniform sampler2D uMainTex;
uniform vec4 uTexST;
uniform vec3 uEmission;
uniform bool uLit;
uniform float uBrightness;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uHasTex) {
        // Pictures are stored from their top row; mesh uvs run upwards.
        vec2 st = vUv * uTexST.xy + uTexST.zw;
        base *= texture(uMainTex, vec2(st.x, 1.0 - st.y));
    }
    vec3 color = base.rgb;
    if (uLit) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        color *= uAmbient + uLightColor * diffuse;
    }
    color = color * uBrightness + uEmission;
    if (uFog) {
        float visible = clamp((uFogEnd - vDepth) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
        color = mix(uFogColor, color, visible);
    }
    fragColor = vec4(color, base.a);
}
)";

// One triangle over the whole screen, at the far plane.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Each of the two skies is six face pictures around the viewer when it has them (front +z,
// back -z, left -x, right +x, up, down), else a gradient by the world height of the view
// ray; "_Blend" cross-fades the first into the second.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uTop2;
uniform vec3 uBottom2;
uniform float uBlend;
uniform bool uHasFaces;
uniform bool uHasFaces2;
uniform sampler2D uFaces[6];
uniform sampler2D uFaces2[6];
out vec4 fragColor;

// The face the direction points through (0 front, 1 back, 2 left, 3 right, 4 up, 5 down)
// and where on it, 0..1 from the picture's top-left.
int FaceOf(vec3 d, out vec2 uv) {
    vec3 a = abs(d);
    if (a.z >= a.x && a.z >= a.y) {
        uv = vec2(d.z > 0.0 ? d.x : -d.x, d.y) / a.z;
        uv = vec2(uv.x, -uv.y) * 0.5 + 0.5;
        return d.z > 0.0 ? 0 : 1;
    }
    if (a.x >= a.y) {
        uv = vec2(d.x > 0.0 ? -d.z : d.z, d.y) / a.x;
        uv = vec2(uv.x, -uv.y) * 0.5 + 0.5;
        return d.x > 0.0 ? 3 : 2;
    }
    uv = vec2(d.x, d.y > 0.0 ? d.z : -d.z) / a.y;
    uv = vec2(uv.x, -uv.y) * 0.5 + 0.5;
    return d.y > 0.0 ? 4 : 5;
}

// Sampler arrays take constant indices only in this GLSL version.
vec3 FaceColor(sampler2D faces[6], int face, vec2 uv) {
    if (face == 0) return texture(faces[0], uv).rgb;
    if (face == 1) return texture(faces[1], uv).rgb;
    if (face == 2) return texture(faces[2], uv).rgb;
    if (face == 3) return texture(faces[3], uv).rgb;
    if (face == 4) return texture(faces[4], uv).rgb;
    return texture(faces[5], uv).rgb;
}

void main() {
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - uEye);
    float height = sqrt(clamp(direction.y, 0.0, 1.0));
    vec2 uv;
    int face = FaceOf(direction, uv);
    vec3 first = uHasFaces ? FaceColor(uFaces, face, uv) : mix(uBottom, uTop, height);
    vec3 second = uHasFaces2 ? FaceColor(uFaces2, face, uv) : mix(uBottom2, uTop2, height);
    fragColor = vec4(mix(first, second, clamp(uBlend, 0.0, 1.0)), 1.0);
}
)";

}  // namespace engine::glsl
