/*
 * Defines the game's version string as a pointer to static text.
 */
namespace chroma {
const char* kGameVersion = "0.1.0";
}
