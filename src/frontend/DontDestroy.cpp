/*
 * Marks its object to outlive scene changes once it wakes.
 */
#include "frontend/DontDestroy.h"

#include "platform/engine/World.h"

void DontDestroy::Awake() {
    world().DontDestroyOnLoad(gameObject());
}
