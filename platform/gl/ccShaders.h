#pragma once
// Sources of the built-in programs. Game code may build programs from them
// (ccPositionTextureA8Color_vert: position, colour, texture coordinates in; colour and texture
// coordinates out; MVP times the position).

namespace fw {

extern const char* const ccPositionTextureColor_noMVP_vert;
extern const char* const ccPositionTextureColor_frag;
extern const char* const ccPositionTextureA8Color_vert;
extern const char* const ccPositionColor_vert;
extern const char* const ccPositionColor_frag;
extern const char* const ccPosition_uColor_vert;
extern const char* const ccPosition_uColor_frag;
extern const char* const ccPositionTexture_uColor_vert;
extern const char* const ccPositionTexture_uColor_frag;
extern const char* const ccSkinPosition_vert;

}  // namespace fw
