#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace engine {
class Text;
}  // namespace engine

namespace games {

// One window of the game services, drawn over the game: an object NAME on its
// own canvas in the surviving set, with "NAME/Title", "NAME/Body" and one
// button per choice ("NAME/Accept", "NAME/Close", ...). Built when first
// shown, hidden in between. It waits its turn among the game's popups.
class Dialog {
public:
    struct Choice {
        std::string name;  // the button's object name, also its label
        std::function<void()> onPress;
    };

    Dialog(engine::World& world, std::string name, std::string title, std::vector<Choice> choices);
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    bool shown() const;  // on the screen, not waiting
    const std::string& body() const { return body_; }

    void Show(std::string body);
    void Hide();

private:
    bool built() const { return !rootAlive_.expired(); }
    void Build();

    engine::World& world_;
    std::string name_;
    std::string title_;
    std::vector<Choice> choices_;
    std::string body_;  // what the window says now

    engine::GameObject* root_ = nullptr;
    std::weak_ptr<void> rootAlive_;  // the world may tear the object down first
    engine::Text* bodyText_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // button handlers outlive nothing of ours
};

}  // namespace games
