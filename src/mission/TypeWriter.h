#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A message panel that types its messages letter by letter on game time over
// a tinted background, then closes itself or offers an OK button.
class TypeWriter : public engine::Component {
public:
    float letterPause = 0.2f;                        // seconds after each letter
    std::shared_ptr<const engine::AudioClip> sound;  // not played
    engine::Text* TextMsg = nullptr;                 // where the text is typed; set by the scene
    std::string message;                             // the message being typed
    std::vector<std::string> AllMessages;            // typed in order; set by the scene
    int totalMsgs = 0;                               // number of messages, counted at start
    int msgCount = 0;                                // messages finished so far
    engine::GameObject* OkBtn = nullptr;             // optional: shown at the end unless autoClose
    bool autoClose = false;                          // close the panel after the last message
    bool callName = false;                           // append the saved player name to the first message
    engine::GameObject* HelpRoot = nullptr;          // not read
    engine::GameObject* FingerHelp1 = nullptr;       // not read
    engine::GameObject* FingerHelp2 = nullptr;       // not read
    engine::GameObject* Tint = nullptr;              // tinted background behind the panel

    // Types `message`, then goes on to the next one or ends.
    void StartTyping();
    // Hides the panel and its tint; bound to the OK button.
    void CloseHelp();

protected:
    void Start() override;

private:
    engine::Routine TypeText();
};
