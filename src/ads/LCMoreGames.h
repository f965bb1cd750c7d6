#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// The more-games strip of the level-complete page. Each opening promotes one
// of the maker's games, the next one in turn, continuing across runs under
// "LastShownMGIndex". Its entries get their pictures once the last more-games
// picture has arrived. It sits on its own object in the boot scene, which it
// hides at creation. Reached through `instance`.
class LCMoreGames : public engine::Component {
public:
    static LCMoreGames* instance;  // the boot scene's strip, null before it wakes and after it is gone

    // ------------------------------------------------------------ fields
    std::vector<engine::GameObject*> MGList;  // the entries, each with a picture under it (scene)
    bool IsCreatedMGList = false;             // the entries have their pictures
    int MgListCount = 0;                      // entries with a picture

    // ------------------------------------------------------------ operations
    void CreateMGList(int count);  // called by the remote loader when the pictures are in
    void Open();                   // nothing when no more-games pictures are configured
    void SetMGList();              // shows the next entry in turn
    void Close();
    void MGBtnClick(int index);  // bound to entry `index`

protected:
    void Awake() override;
    void OnDestroy() override;
};
