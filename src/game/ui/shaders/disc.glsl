// A record: a disc with a small spindle hole and a label in the accent colour,
// its radius v_params.y as a share of the disc's.
float ShapeDistance(vec2 p, vec2 h, float radius, float l2, inout vec4 color) {
    color = mix(color, v_accent, clamp(0.5 - Round(l2, max(v_params.y, 0.01) * radius), 0.0, 1.0));
    return max(Round(l2, radius), -Round(l2, 0.06 * radius));
}
