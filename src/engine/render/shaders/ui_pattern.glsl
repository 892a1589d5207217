// The scene's patterns (mesh.frag) for the UI's patterned pictures, on a point
// in mesh units: pattern 1 bands, 2 segments, 3 dots, 4 stripes; the accent's
// alpha is the strength.
vec3 Patterned(vec3 base, vec4 accent, vec3 local, float pattern, float scale) {
    vec3 q = local * scale;
    vec3 cell = fract(q + 0.5) - 0.5;
    float m = pattern < 0.5 ? 0.0
            : pattern < 1.5 ? step(0.5, fract(q.y + 0.25))
            : pattern < 2.5 ? step(0.5, fract(atan(local.x, local.z) * 0.1591549 * scale))
            : pattern < 3.5 ? step(dot(cell, cell), 0.1)
                            : step(0.5, fract(q.x + 0.25));
    return mix(base, accent.rgb, m * accent.a);
}
