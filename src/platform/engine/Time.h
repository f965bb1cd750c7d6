#pragma once

namespace engine {

// The clocks of the world, in seconds. Game time follows the time scale;
// unscaled time and real time always run. Advanced by the world once a frame,
// from the frame time the front end gives.
struct Time {
    double time = 0;                    // game time since start
    float deltaTime = 0;                // game time of this frame (frame time x timeScale)
    float smoothDeltaTime = 0;          // deltaTime smoothed over recent frames
    double unscaledTime = 0;            // time since start, ignoring the time scale
    float unscaledDeltaTime = 0;        // real frame time
    double realtimeSinceStartup = 0;    // also runs while the game is suspended
    float timeScale = 1;                // 0 pauses the game
    float fixedDeltaTime = 0.02f;       // length of one fixed step
    double fixedTime = 0;               // game time of the last fixed step
    float maximumDeltaTime = 1.0f / 3;  // longer frames are cut to this, so catch-up stays bounded
    int frameCount = 0;                 // frames run so far
};

}  // namespace engine
