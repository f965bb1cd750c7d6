#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The knobs of the simulated services (fill rate, latency, failures, ...),
// by service name. Each simulated service registers itself when the game
// creates it; the driver's `service` command and the configuration's
// [services.NAME] tables reach it through here.
class ServiceKnobs {
public:
    // Sets one knob; returns what was wrong, or an empty text when the knob took the value.
    using Handler = std::function<std::string(std::string_view knob, std::string_view value)>;

    void Register(std::string service, Handler handler);
    // An unknown service is an error like a refused knob.
    std::string Set(std::string_view service, std::string_view knob, std::string_view value) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};
