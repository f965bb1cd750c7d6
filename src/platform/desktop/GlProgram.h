#pragma once

#include <epoxy/gl.h>

#include <string>

namespace desktop {

// A shader program from the sources of its two stages, for OpenGL 3.3 core or,
// with `gles`, OpenGL ES 3.0: each source is what follows the version line.
// Returns 0, with `problem` naming `what` and saying why, when it does not
// compile or link. Needs the window's context.
GLuint LinkProgram(bool gles, const char* vertexSource, const char* fragmentSource, const std::string& what,
                   std::string& problem);

}  // namespace desktop
