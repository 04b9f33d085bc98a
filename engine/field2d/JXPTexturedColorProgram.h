#pragma once
// The program the field's 2D light, trail and flag draw with from their immediate draws: texture
// unit 0 sampled at the texture coordinates (attribute 2) times "u_color", positions on
// attribute 0. It is the program cache's, looked up at the first draw. Main thread, inside a draw
// command only.
namespace fw {
class GLProgram;
struct Vec2;
}  // namespace fw

class JXPTexturedColorProgram {
public:
    // Looks the program up once; false while the cache has none.
    bool ready();
    // Uses the program with the matrices of this moment and points the two attributes at the
    // positions and texture coordinates (client arrays of 2D points). Call after ready().
    void use(const fw::Vec2* positions, const fw::Vec2* texCoords);
    // "u_color" of the program in use.
    void setColor(float r, float g, float b, float a);

private:
    fw::GLProgram* program = nullptr;
    int colorUniform = -1;
};
