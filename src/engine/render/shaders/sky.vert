// The sky's colour is worked out at the corners of a grid over the screen and
// interpolated: the gradient is smooth, and pixels pay for nothing but the
// interpolation. It sits on the far plane and is drawn after the opaque
// meshes, so the pixels they cover are never shaded twice.
attribute vec2 a_corner;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_forward;
uniform vec3 u_top;
uniform vec3 u_bottom;
varying vec3 v_color;
void main() {
    vec3 ray = u_forward + u_right * a_corner.x + u_up * a_corner.y;
    float height = clamp(normalize(ray).y, 0.0, 1.0);
    v_color = mix(u_bottom, u_top, sqrt(height));
    gl_Position = vec4(a_corner, 1.0, 1.0);
}
