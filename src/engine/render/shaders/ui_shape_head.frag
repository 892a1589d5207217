// The UI's shaded shapes, first part: what every shape's distance function
// (ShapeDistance) may read. A program is this, ui_pattern.glsl when the shape
// is patterned, the shape's own ShapeDistance, then ui_shape.frag. Built once
// per shape and with or without a radial fill (RADIAL): every branch costs in
// a software rasteriser, so each program holds only its own shape.
//
// v_geometry: x, y in pixels from the box centre, half width, half height;
// v_params: y the shape's parameter, z its second one (or the radial fill's
// start angle), w the signed radial amount; v_accent: the sprite's accent.
uniform sampler2D u_atlas;
varying vec4 v_geometry;
varying vec4 v_params;
varying vec4 v_color;
varying vec4 v_accent;
varying vec2 v_uv;

// Signed distance to a circle of radius r, from the squared length l2. Round
// edges come from squared distances, as in the plain program.
float Round(float l2, float r) { return (l2 - r * r) / (2.0 * r); }
