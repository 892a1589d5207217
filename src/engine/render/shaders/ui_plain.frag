// Corners use (|q|^2 - r^2) / 2r for |q| - r: equal at the edge, no square root.
varying vec4 v_color;
varying vec4 v_edges;
varying vec2 v_radius;
void main() {
    float r = v_radius.x;
    float ex = min(v_edges.x, v_edges.y);
    float ey = min(v_edges.z, v_edges.w);
    vec2 q = max(vec2(r - ex, r - ey), 0.0);
    float d = ex < r && ey < r ? (dot(q, q) - r * r) * v_radius.y : -min(ex, ey);
    gl_FragColor = vec4(v_color.rgb, v_color.a * clamp(0.5 - d, 0.0, 1.0));
}
