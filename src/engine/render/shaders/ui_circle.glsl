// A disc filling the largest centred circle of the box.
float ShapeDistance(vec2 p, vec2 h, float radius, float l2, inout vec4 color) {
    return Round(l2, radius);
}
