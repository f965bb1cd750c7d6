/*
 * Keeps one handler per service name and passes each knob setting on to it, handing back the
 * handler's answer unchanged.
 */
#include "app/ServiceKnobs.h"

#include <stdexcept>

void ServiceKnobs::Register(std::string service, Handler handler) {
    // Checked first, because emplace would silently keep the old handler.
    if (handlers_.contains(service))
        throw std::invalid_argument("service knobs registered twice: " + service);
    handlers_.emplace(std::move(service), std::move(handler));
}

std::string ServiceKnobs::Set(std::string_view service, std::string_view knob, std::string_view value) const {
    auto it = handlers_.find(service);
    if (it == handlers_.end()) return "no simulated service named '" + std::string(service) + "'";
    return it->second(knob, value);
}
