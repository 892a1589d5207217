// The scene's meshes (gl_scene_pass.h). Light and fog are worked out per
// vertex: a software rasteriser pays for every interpolated value and every
// per-pixel square root, so a plain look hands its fragments one finished
// colour. A glossy look adds the highlight per pixel from the interpolated
// normal and half vector, left unnormalised (they stay within a few percent
// of unit length over a ball's triangles). Variants by define: INSTANCED
// (else MAX_BATCH objects from uniform arrays), LIT, GLOSSY, PATTERN, ADDITIVE.
attribute vec3 a_position;
attribute vec3 a_normal;
#ifdef INSTANCED
attribute vec4 a_row0;
attribute vec4 a_row1;
attribute vec4 a_row2;
attribute vec4 a_color;
#else
attribute float a_copy;
uniform vec4 u_rows[MAX_BATCH * 3];
uniform vec4 u_colors[MAX_BATCH];
#endif
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
// x: fog end, y: 1 / (end - start), z: 1 with fog on
uniform vec3 u_fog;
// Shared with the fragment stage.
uniform SHARED vec3 u_toLight;
uniform SHARED vec3 u_fogColor;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_emission;
varying vec4 v_color;
#ifdef GLOSSY
varying vec4 v_normal;  // w: fog visibility
varying vec3 v_half;
#endif
#ifdef PATTERN
uniform vec4 u_patternColor;
varying vec3 v_local;
varying vec4 v_accent;
#endif
void main() {
#ifdef INSTANCED
    vec4 r0 = a_row0; vec4 r1 = a_row1; vec4 r2 = a_row2;
    vec4 color = a_color;
#else
    int i = int(a_copy + 0.5);
    vec4 r0 = u_rows[i * 3]; vec4 r1 = u_rows[i * 3 + 1]; vec4 r2 = u_rows[i * 3 + 2];
    vec4 color = u_colors[i];
#endif
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    // Normals go by the cofactor matrix (the inverse transpose times the
    // determinant): right under non-uniform scale, and for a parent's scale
    // over a rotated child; the determinant's sign keeps mirrored objects lit
    // on their outside.
    vec3 c0 = vec3(r0.x, r1.x, r2.x);
    vec3 c1 = vec3(r0.y, r1.y, r2.y);
    vec3 c2 = vec3(r0.z, r1.z, r2.z);
    vec3 x12 = cross(c1, c2);
    vec3 n = mat3(x12, cross(c2, c0), cross(c0, c1)) * a_normal;
    n = normalize(dot(c0, x12) < 0.0 ? -n : n);
    vec3 toCamera = u_cameraPosition - world;
    float d = length(toCamera);
    float visibility = u_fog.z > 0.5 ? clamp((u_fog.x - d) * u_fog.y, 0.0, 1.0) : 1.0;
    vec3 rgb = color.rgb;
#ifdef LIT
    vec3 lighting = u_ambient + u_lightColor * max(dot(n, u_toLight), 0.0);
    rgb = rgb * lighting + u_emission;
#endif
#ifdef PATTERN
    // The second colour is lit and fogged like the first; the fragment only
    // picks between the two.
    v_local = a_position;
    v_accent = vec4(mix(u_fogColor, u_patternColor.rgb * lighting + u_emission, visibility),
                    u_patternColor.a);
#endif
#ifdef GLOSSY
    v_color = vec4(rgb, color.a);
    v_normal = vec4(n, visibility);
    v_half = normalize(u_toLight + toCamera / max(d, 0.0001));
#else
#ifdef ADDITIVE
    v_color = vec4(rgb * visibility, color.a);
#else
    v_color = vec4(mix(u_fogColor, rgb, visibility), color.a);
#endif
#endif
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
