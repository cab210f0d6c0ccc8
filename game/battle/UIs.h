#pragma once
#include <string>

#include "game/battle/giftWindowScript.h"
#include "game/common/Alarm.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

/// The persistent UI layer: alarm texts over any screen and the gift window. It outlives scene
/// loads; a duplicate made by a later scene destroys its own object at creation.
class UIs : public bh::Component, public game_common::AlarmShower {
  public:
    /// Alarm text; its child 0 carries the text (authored).
    bh::Template tmptextObj;
    /// The gift window (authored).
    bh::Ref<giftWindowScript> giftwindowscript;
    /// Parent under which alarm texts are created (authored).
    bh::Ref<bh::GameObject> Temptext_Parent_Obj;
    /// The live instance; tests false once its object has been destroyed.
    static inline bh::Ref<UIs> instance;

    void awake() override;
    /// Shows a short message over the screen; earlier ones stay where they are.
    void create_alarmtext(std::string alaramstr) override;
    /// The button click sound, for buttons of the authored screens.
    void Play_btnonclicksound();
};
