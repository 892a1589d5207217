// A coin: a disc in the sprite's colour with a ring in its accent colour.
float ShapeDistance(vec2 p, vec2 h, float radius, float l2, inout vec4 color) {
    float ring = max(Round(l2, 0.81 * radius), -Round(l2, 0.67 * radius));
    color = mix(color, v_accent, clamp(0.5 - ring, 0.0, 1.0));
    return Round(l2, radius);
}
