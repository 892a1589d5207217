// The UI's glyphs and icons: a quad of the atlas in screen pixels.
attribute vec2 a_position;
attribute vec4 a_geometry;
attribute vec2 a_uv;
attribute vec4 a_params;
attribute vec4 a_color;
uniform vec2 u_screen;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
