// The UI's rects and rounded rects (the bulk of a screen, and its big panels):
// the colour and the distances to the four edges.
attribute vec2 a_position;
attribute vec4 a_geometry;
attribute vec2 a_uv;
attribute vec4 a_params;
attribute vec4 a_color;
uniform vec2 u_screen;
varying vec4 v_color;
varying vec4 v_edges;  // distances to the left, right, bottom, top edges
varying vec2 v_radius;  // r, 1 / 2r
void main() {
    v_color = a_color;
    vec2 p = a_geometry.xy;
    vec2 h = a_geometry.zw;
    v_edges = vec4(p.x + h.x, h.x - p.x, p.y + h.y, h.y - p.y);
    float r = max(a_params.y, 0.001);
    v_radius = vec2(r, 0.5 / r);
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
