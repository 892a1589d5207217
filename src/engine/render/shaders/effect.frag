// Particles fall off round their centre; a trail's ribbon fades to its edges.
uniform float u_ribbon;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    float shape;
    if (u_ribbon > 0.5) {
        shape = 1.0 - smoothstep(0.55, 1.0, abs(v_uv.x));
    } else {
        float falloff = clamp(1.0 - dot(v_uv, v_uv), 0.0, 1.0);
        shape = falloff * falloff;
    }
    gl_FragColor = vec4(v_color.rgb, v_color.a * shape);
}
