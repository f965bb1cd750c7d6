/*
 * Closing plays the panel sound, if there is an audio manager, and deactivates the panel's object.
 */
#include "frontend/Store.h"

#include "frontend/AudioManager.h"
#include "frontend/Menu.h"
#include "platform/engine/GameObject.h"

void Store::Close() {
    if (AudioManager::instance) AudioManager::instance->PlaySound(kMenuCloseSound);
    gameObject().SetActive(false);
}
