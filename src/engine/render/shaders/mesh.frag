// The scene's meshes: a finished colour, a glossy highlight, or a pattern
// picked per pixel between two colours the vertex stage lit and fogged.
varying vec4 v_color;
#ifdef GLOSSY
uniform SHARED vec3 u_toLight;
uniform SHARED vec3 u_fogColor;
uniform vec3 u_highlight;  // the light's colour x glossiness
varying vec4 v_normal;
varying vec3 v_half;
#endif
#ifdef PATTERN
// The weight of bands, segments, dots and stripes (one of them is 1).
uniform vec4 u_pattern;
// How many fit across a unit of the mesh.
uniform float u_patternScale;
varying vec3 v_local;
varying vec4 v_accent;
#endif
void main() {
#ifdef PATTERN
    // Bands across the height, segments round the vertical axis, dots where
    // the surface passes near the corners of a grid of cells, stripes along z.
    vec3 q = v_local * u_patternScale;
    float bands = step(0.5, fract(q.y + 0.25));
    float segments = step(0.5, fract(atan(v_local.x, v_local.z) * 0.1591549 * u_patternScale));
    vec3 cell = fract(q + 0.5) - 0.5;
    float dots = step(dot(cell, cell), 0.1);
    float stripes = step(0.5, fract(q.x + 0.25));
    float m = dot(u_pattern, vec4(bands, segments, dots, stripes)) * v_accent.a;
    gl_FragColor = vec4(mix(v_color.rgb, v_accent.rgb, m), v_color.a);
#elif defined(GLOSSY)
    float s = max(dot(v_normal.xyz, v_half), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;  // ^32
    vec3 rgb = v_color.rgb + u_highlight * (s * step(0.0, dot(v_normal.xyz, u_toLight)));
    gl_FragColor = vec4(mix(u_fogColor, rgb, v_normal.w), v_color.a);
#else
    gl_FragColor = v_color;
#endif
}
