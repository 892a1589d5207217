// Particles and trails (gl_effect_pass.h). Fog is folded into the vertex
// colour: fragments interpolate two values.
attribute vec3 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_fog;
uniform vec3 u_fogColor;
uniform float u_additive;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    float d = length(u_cameraPosition - a_position);
    float visibility = u_fog.z > 0.5 ? clamp((u_fog.x - d) * u_fog.y, 0.0, 1.0) : 1.0;
    vec3 rgb = u_additive > 0.5 ? a_color.rgb * visibility
                                : mix(u_fogColor, a_color.rgb, visibility);
    v_color = vec4(rgb, a_color.a);
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
