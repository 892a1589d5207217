// A ring: line width v_params.y as a fraction of the radius.
float ShapeDistance(vec2 p, vec2 h, float radius, float l2, inout vec4 color) {
    float inner = max(radius * (1.0 - clamp(v_params.y, 0.0, 1.0)), 0.001);
    return max(Round(l2, radius), -Round(l2, inner));
}
