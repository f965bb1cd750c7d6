/*
 * Compiles a vertex and a fragment shader and links them into one program. Each step releases what
 * the earlier ones made when it fails, so a result of 0 leaves no GL objects behind.
 */
#include "platform/desktop/GlProgram.h"

namespace desktop {

namespace {

GLuint Compile(GLenum kind, const std::string& source, const std::string& what, std::string& problem) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    // Compiling returns no result of its own; success has to be asked for.
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed so that it is valid text even if the driver writes nothing; a longer log is cut
        // to fit.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        problem = "the " + what + " shader does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(bool gles, const char* vertexSource, const char* fragmentSource, const std::string& what,
                   std::string& problem) {
    // A fragment shader's precision statement is what ES needs; desktop GLSL ignores it.
    const std::string version = gles ? "#version 300 es\n" : "#version 330 core\n";
    // GLSL wants the version line ahead of everything but blanks and comments, so it is put in
    // front and the sources must not carry their own.
    GLuint vertex = Compile(GL_VERTEX_SHADER, version + vertexSource, what, problem);
    if (!vertex) return 0;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, version + fragmentSource, what, problem);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are still attached, so this only marks them; GL frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        problem = "the " + what + " shaders do not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace desktop
