#pragma once

// GLSL 3.30 core sources of the renderer's programs.

namespace engine::glsl {

// Lit or unlit colour with the curved-world bend: a vertex at view depth z moves by
// _QOffset * (z / _Dist)^2 in view space (when _Dist > 0), so the road ahead bends
// away while what is near stays put. Fog is linear in view depth. Drawn instanced: each
// instance brings its model matrix as attributes 2-5 (one column each).
inline constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uQOffset;
uniform float uDist;
out vec3 vNormal;
out float vDepth;
void main() {
    vec4 viewPos = uView * (aModel * vec4(aPosition, 1.0));
    if (uDist > 0.0) {
        float bend = viewPos.z / uDist;
        viewPos.xyz += uQOffset.xyz * bend * bend;
    }
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vDepth = -viewPos.z;
    gl_Position = uProjection * viewPos;
}
)";

inline constexpr const char* kSurfaceFragment = R"(#version 330 core
in vec3 vNormal;
in float vDepth;
uniform vec4 uColor;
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
    vec3 color = uColor.rgb;
    if (uLit) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        color *= uAmbient + uLightColor * diffuse;
    }
    color *= uBrightness;
    if (uFog) {
        float visible = clamp((uFogEnd - vDepth) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
        color = mix(uFogColor, color, visible);
    }
    fragColor = vec4(color, uColor.a);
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

// The gradient follows the world height of the view ray through each pixel.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uTop2;
uniform vec3 uBottom2;
uniform float uBlend;
out vec4 fragColor;
void main() {
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - uEye);
    float height = sqrt(clamp(direction.y, 0.0, 1.0));
    vec3 first = mix(uBottom, uTop, height);
    vec3 second = mix(uBottom2, uTop2, height);
    fragColor = vec4(mix(first, second, clamp(uBlend, 0.0, 1.0)), 1.0);
}
)";

}  // namespace engine::glsl
