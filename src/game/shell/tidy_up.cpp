#include "game/shell/tidy_up.hpp"

#include "game/saves/room_saves.hpp"
#include "game/shell/open_panels.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void TidyUp::Start() {
    const RoomSaves* saves = RoomSaves::Find(GetWorld());
    if (rt::Node* b = button.Get()) b->SetActive(saves && saves->Keeps());
    if (rt::Node* p = confirmPanel.Get()) p->SetActive(false);
}

void TidyUp::Confirm() {
    rt::Node* panel = confirmPanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    rt::Handle<TidyUp> self(this);
    OpenPanels::Opened(*panel, [self] {
        if (TidyUp* me = self.Get()) me->Cancel();
    });
}

void TidyUp::Tidy() {
    ShellSupport::Click();
    if (RoomSaves* saves = RoomSaves::Find(GetWorld())) saves->Forget();
    if (rt::Node* p = confirmPanel.Get()) p->SetActive(false);
}

void TidyUp::Cancel() {
    ShellSupport::Click();
    if (rt::Node* p = confirmPanel.Get()) p->SetActive(false);
}

void TidyUp::Describe(rt::KindBuilder<TidyUp>& k) {
    k.Field("button", &TidyUp::button)
        .Field("confirmPanel", &TidyUp::confirmPanel)
        .Method("Confirm", &TidyUp::Confirm)
        .Method("Tidy", &TidyUp::Tidy)
        .Method("Cancel", &TidyUp::Cancel);
}

}  // namespace game
