// A square of road from above: the mesh's x across, its z up the picture; the
// road's pieces are twice as long as the mesh is wide, so a square of road
// shows half as much of the mesh's z. Corners rounded by a fifth-ish of the side.
float ShapeDistance(vec2 p, vec2 h, float radius, float l2, inout vec4 color) {
    vec2 r = vec2(min(0.18 * min(h.x, h.y), radius));
    vec2 q = max(abs(p) - (h - r), 0.0);
    float d = q.x > 0.0 && q.y > 0.0 ? Round(dot(q, q), max(r.x, 0.001))
                                     : max(abs(p.x) - h.x, abs(p.y) - h.y);
    vec2 m = p / max(h, vec2(0.5)) * 5.0;
    color.rgb = Patterned(color.rgb, v_accent, vec3(m.x, 0.0, m.y * 0.5), v_params.y, v_params.z);
    return d;
}
