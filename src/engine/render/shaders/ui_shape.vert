// The UI's shaded shapes (ui_shape.frag): the quad's geometry and parameters, as given.
attribute vec2 a_position;
attribute vec4 a_geometry;
attribute vec2 a_uv;
attribute vec4 a_params;
attribute vec4 a_color;
attribute vec4 a_accent;
uniform vec2 u_screen;
varying vec4 v_geometry;
varying vec4 v_params;
varying vec4 v_color;
varying vec4 v_accent;
varying vec2 v_uv;
void main() {
    v_geometry = a_geometry;
    v_params = a_params;
    v_color = a_color;
    v_accent = a_accent;
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
