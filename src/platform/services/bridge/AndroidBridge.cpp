/*
 * Holds at most one receiver per method name and runs it directly inside Send, so its work is done
 * before the Android side gets control back.
 */
#include "platform/services/bridge/AndroidBridge.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"

namespace bridge {

int AndroidBridge::Receive(std::string method, Receiver receiver) {
    const int id = nextId_++;
    receivers_[std::move(method)] = Listener{id, std::move(receiver)};
    return id;
}

void AndroidBridge::StopReceiving(int id) {
    // Matching by id, not by name, keeps an old id from removing the receiver that has since
    // replaced it under the same name.
    std::erase_if(receivers_, [id](const auto& entry) { return entry.second.id == id; });
}

void AndroidBridge::Send(std::string_view method, const std::string& message) {
    const auto it = receivers_.find(method);
    if (it == receivers_.end()) {
        engine::Log::Warning("bridge: nobody receives " + std::string(method) + "(\"" + message +
                             "\"); dropped");
        return;
    }
    engine::Log::Info("bridge: to the game " + std::string(method) + "(\"" + message + "\")");
    // A copy: the receiver may stop listening, or replace itself, while it runs.
    Receiver receiver = it->second.receiver;
    receiver(message);
}

}  // namespace bridge
