// The floor that `make bench-window` measures the game's window against: a
// bare SDL2 and OpenGL program of the same size that draws, every frame, what
// a simple screen of the game draws (a clear, a picture over the whole
// window and 30 blended, textured quads) and swaps. It prints when its first
// frame was on screen, when each of its first frames was, and the median and
// worst of its frames after the first.
//
//   commando_bare_window [FRAMES]
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Taken during static initialisation, before main runs, so every time measured from it includes
// starting SDL, opening the window, building the shaders and uploading the textures.
const auto kStart = std::chrono::steady_clock::now();

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kQuads = 30;
constexpr int kShownFrames = 100;

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 fragmentUv;
void main() {
    fragmentUv = uv;
    gl_Position = vec4(position, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 fragmentUv;
uniform sampler2D picture;
out vec4 colour;
void main() {
    colour = texture(picture, fragmentUv);
})";

double Milliseconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The null length array makes OpenGL read the source up to its terminating zero, so the source
// must be a zero-terminated string.
GLuint Shader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Makes its picture from the pixel coordinates, so the program needs no image file. With
// seeThrough the alpha runs from 128 to 255 along the diagonals, which gives blending real work;
// otherwise it is 255 throughout. In a 128 pixel square, the pixel at (64, 64) gets red and green
// 127, blue 0 and alpha 128. The new texture is left bound.
GLuint Texture(int width, int height, bool seeThrough) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / width);
            p[1] = static_cast<unsigned char>(y * 255 / height);
            p[2] = static_cast<unsigned char>((x ^ y) & 255);
            p[3] = seeThrough ? static_cast<unsigned char>(128 + (x + y) % 128) : 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded, and the default minifying filter reads mipmaps, so without this
    // line the texture would be incomplete and would not sample as the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// A rectangle of clip space, x and y -1..1, as two triangles of a strip.
void Quad(float left, float bottom, float right, float top) {
    // Each corner is x, y, u, v. The bottom corners have v = 1 and the top ones v = 0, so the
    // first pixel row appears at the top.
    const float vertices[16] = {left, bottom, 0, 1, right, bottom, 1, 1, left, top, 0, 0, right, top, 1, 0};
    // Overwrites the same 64 bytes for every quad, so the vertex buffer must be bound and hold at
    // least 16 floats. One upload and one draw call per quad is part of the measured load.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, and max raises that to one frame.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL);
    // A failed window skips the context, so one test below covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    // Turns off the wait for the display's refresh, so that frame times show the work and not the
    // refresh rate.
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vertexArray = 0, buffer = 0;
    // A core profile context draws only with a vertex array object bound.
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Reserves room for one quad without filling it; Quad writes the contents before each draw.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    // The uv follows the two position floats, so it starts at byte 8 of each 16-byte vertex.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    const GLuint picture = Texture(kWidth, kHeight, false);
    const GLuint sprite = Texture(128, 128, true);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<double> times;
    std::vector<double> shown;  // when each of the first kShownFrames was on screen, from the start
    auto frameStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        // Empties the event queue each frame and drops what it finds, so a request to close the
        // window does not end the run early.
        while (SDL_PollEvent(&event)) {
        }
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, picture);
        Quad(-1, -1, 1, 1);
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, sprite);
        for (int q = 0; q < kQuads; ++q) {
            // Lays the 30 quads out in 6 columns and 5 rows. The last, q = 29, is column 5, row 4:
            // it starts at (0.6, 0.6) and ends at (0.85, 0.9), still inside clip space.
            const float x = -0.9f + 0.3f * static_cast<float>(q % 6),
                        y = -0.8f + 0.35f * static_cast<float>(q / 6);
            Quad(x, y, x + 0.25f, y + 0.3f);
        }
        SDL_GL_SwapWindow(window);
        if (frame < kShownFrames) shown.push_back(Milliseconds(kStart));
        if (frame == 0) {
            std::printf("bare window: first frame on screen %.1f ms after the start\n", Milliseconds(kStart));
        } else {
            times.push_back(Milliseconds(frameStart));
        }
        // Restarted after the bookkeeping, so printing and storing times do not count towards the
        // next frame.
        frameStart = std::chrono::steady_clock::now();
    }
    std::printf("bare window: frames on screen at");
    for (double ms : shown)
        std::printf(" %.1f", ms);
    std::printf(" ms after the start\n");
    // A run of one frame has no times after the first, and back() needs at least one element.
    if (!times.empty()) {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        // The default 600 frames leave 599 times, whose median is at index 299; for an even count
        // this takes the upper of the two middle values.
        std::printf("bare window: %zu frames after the first, median %.2f ms, worst %.2f ms\n", sorted.size(),
                    sorted[sorted.size() / 2], sorted.back());
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
