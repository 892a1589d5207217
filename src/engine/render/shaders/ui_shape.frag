// The UI's shaded shapes, last part: coverage from the shape's signed distance
// (p from the box centre, h the half size, radius that of the largest centred
// circle, l2 = |p|^2; ShapeDistance may change the colour), or from the atlas
// (ATLAS: an icon or glyph with a radial fill), then the radial fill's cut.
// Edges are anti-aliased over one pixel.
void main() {
    vec2 p = v_geometry.xy;
    vec2 h = v_geometry.zw;
    float radius = max(min(h.x, h.y), 0.5);
    float l2 = dot(p, p);
    vec4 color = v_color;
#ifdef ATLAS
    float coverage = texture2D(u_atlas, v_uv).a;
#else
    float d = ShapeDistance(p, h, radius, l2, color);
    float coverage = clamp(0.5 - d, 0.0, 1.0);
#endif
#ifdef RADIAL
    // The share of the turn from the start angle, in the fill's direction.
    float t = fract(sign(v_params.w) * (atan(p.y, p.x) - v_params.z) / 6.28318531);
    coverage *= step(t, abs(v_params.w));
#endif
    gl_FragColor = vec4(color.rgb, color.a * coverage);
}
