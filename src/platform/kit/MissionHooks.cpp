/*
 * Defines the shared mission pointer, null at start: test before use.
 */
#include "platform/kit/MissionHooks.h"

namespace kit {

MissionHooks* MissionHooks::current = nullptr;

}  // namespace kit
