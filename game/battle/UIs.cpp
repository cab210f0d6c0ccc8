/*
 * Runs the screen-wide message layer. On awake the layer claims the shared instance and, if the
 * claim succeeds, registers itself as the AlarmShower provider, so callers can request a message
 * through that interface. create_alarmtext then builds each message from the authored template
 * under the authored parent, and reports a content fault when a piece is missing.
 */
#include "game/battle/UIs.h"

#include "game/common/ContentFault.h"
#include "game/common/Instance.h"
#include "game/common/Provider.h"
#include "game/common/Sounds.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

void UIs::awake() {
    if (game_common::claim_instance(*this, game_common::InstanceRule::keep_first_surviving))
        game_common::Provider<game_common::AlarmShower>::provide(*this, *this);
}

void UIs::create_alarmtext(std::string alaramstr) {
    if (!tmptextObj) return game_common::content_fault(world(), "UIs: no alarm-text template (tmptextObj)");
    if (!Temptext_Parent_Obj)
        return game_common::content_fault(world(), "UIs: no parent for alarm texts (Temptext_Parent_Obj)");
    bh::GameObject& alarm = world().instantiate(tmptextObj, &Temptext_Parent_Obj->transform());
    // The label is expected on child 0, not on the root, so a template with no child and one whose
    // child has no Text end in the same fault below.
    bh::Transform* child = alarm.transform().child(0);
    bh::Text* label = child ? child->game_object().get_component<bh::Text>() : nullptr;
    if (!label)
        return game_common::content_fault(world(),
                                          "UIs: the alarm-text template has no Text on its first child");
    label->text = alaramstr;
    bh::trace(world(), "text", {{"kind", "alarm"}, {"text", alaramstr}});
}

void UIs::Play_btnonclicksound() {
    game_common::play_effect(game_common::EffectSound::buttonclick);
}
