// Put in front of every shader after the defines. Fragments run at highp
// where the context has it: besides precision, Mesa's software rasteriser
// runs min/max/clamp several times slower at mediump. SHARED is that same
// precision in both stages, for uniforms both declare (their precisions must
// match or the program does not link).
#ifdef GL_FRAGMENT_PRECISION_HIGH
#define SHARED highp
#else
#define SHARED mediump
#endif
