#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// The result panel opened by both endings of a battle: shows the outcome, the kills, the bow and
/// the STR level, pays the battle's EXP in 30 ticks (one per frame; 0.7 of it after a defeat) and
/// only then lets its to-start button lead back to tap-to-start.
class victoryscript : public bh::Component {
  public:
    // Authored references, in the panel's declaration order.
    bh::Ref<bh::Text> victorydefeattext;
    bh::Ref<bh::Text> killcounttext;
    /// Filled image: the share of the current level's requirement.
    bh::Ref<bh::Image> exppercentimage;
    bh::Ref<bh::Text> exppercenttext;
    bh::Ref<bh::Text> lvtext;
    bh::Ref<bh::Text> dmgtext;
    bh::Ref<bh::Image> bowimage;
    /// Parent of the level-up effect (a transform reference: its object).
    bh::Ref<bh::GameObject> levelupeff_parent;
    /// Shown only while a rewarded ad may be offered.
    bh::Ref<bh::GameObject> rewardBtnObj;
    bh::Ref<bh::Text> rewardcointext;
    bh::Template levelupEff;
    /// True once the payout has finished; to-start works only then.
    bool isexpupend = false;
    /// The outcome passed to the last activate.
    bool isvictory = false;

    /// Opens and fills the panel, subscribes its callbacks and starts the payout. A second call
    /// subscribes again and starts a second payout.
    void activate(bool isvictory);
    /// The to-start button: back to tap-to-start once the payout is done; nothing before.
    void tostartconclick();
    /// The reward button: shows the rewarded ad.
    void rewardad_onclick();

    void lvchanged_callback();
    void expchanged_callback();
    void levelup_callback();
    void adlefttime_changed_callback();

    /// Unsubscribes every subscription activate made (the payout stops with the panel).
    void on_disable() override;

    /// The payout: 30 equal ticks, one per frame after the frame of activate.
    bh::Routine expup_routine();

  private:
    void unsubscribe_all();
    int subscriptions_ = 0;  // activate calls since the last unsubscribe
};

/// What the EXP bar shows of a share of the level's requirement: at most a full bar. A payout
/// pays in equal ticks and the levels catch up a tick at a time, so the share can run far past 1
/// in between.
float exp_bar_share(float share);
/// The EXP bar's percentage text: the shown share × 100 rounded half away from zero, then "%"
/// ("0%" for none, "100%" at most).
std::string exp_percent_text(float share);
