#include "platform/kit/CameraRig.h"

#include "platform/kit/InputRecord.h"

namespace kit {

CameraRig* CameraRig::main = nullptr;

void CameraRig::Awake() { main = this; }

float CameraRig::currentFieldOfView() const {
    return input && input->zoomHold ? zoomFieldOfView : fieldOfView;
}

void CameraRig::OnDestroy() {
    if (main == this) main = nullptr;
}

}  // namespace kit
