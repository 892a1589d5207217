// Put in front of every fragment shader, after prelude.glsl: highp where the
// context has it (see there).
precision SHARED float;
