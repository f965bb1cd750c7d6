#pragma once

// In the browser the window draws with WebGL 2, which is OpenGL ES 3.0: the
// window's code, written for both, takes the ES header where the desktop's
// build loads its functions through libepoxy.
#include <GLES3/gl3.h>
