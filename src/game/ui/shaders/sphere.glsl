// A ball as the run shows one: the point of a unit-diameter sphere under each
// pixel, facing the viewer at -z, lit from above, patterned as the scene's
// patterned look (v_params.y the pattern, z its scale).
float ShapeDistance(vec2 p, vec2 h, float radius, float l2, inout vec4 color) {
    vec2 u = p / radius;
    vec3 n = vec3(u, -sqrt(max(1.0 - dot(u, u), 0.0)));
    color.rgb = Patterned(color.rgb, v_accent, n * 0.5, v_params.y, v_params.z);
    float lambert = max(dot(n, vec3(-0.32, 0.71, -0.62)), 0.0);
    float shine = pow(max(dot(n, vec3(-0.2, 0.45, -0.87)), 0.0), 24.0);
    color.rgb = color.rgb * (0.55 + 0.6 * lambert) + vec3(0.35 * shine);
    return Round(l2, radius);
}
