#include "platform/kit/CameraRig.h"

namespace kit {

CameraRig* CameraRig::main = nullptr;

void CameraRig::Awake() { main = this; }

void CameraRig::OnDestroy() {
    if (main == this) main = nullptr;
}

}  // namespace kit
