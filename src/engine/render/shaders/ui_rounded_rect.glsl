// A rounded rect with a radial fill (without one it is the plain program's):
// corner radius v_params.y in pixels, at most half the shorter side.
float ShapeDistance(vec2 p, vec2 h, float radius, float l2, inout vec4 color) {
    float r = min(v_params.y, radius);
    vec2 q = max(abs(p) - (h - r), 0.0);
    return q.x > 0.0 && q.y > 0.0 ? Round(dot(q, q), max(r, 0.001))
                                  : max(abs(p.x) - h.x, abs(p.y) - h.y);
}
