#pragma once
// The one way code outside platform/ reaches OpenGL: GLEW's declarations of every GL entry point
// up to 4.6 with the compatibility profile's fixed-function names. The entry points are loaded when
// a GLView creates its context.
#include <GL/glew.h>
