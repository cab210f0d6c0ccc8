#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class CoinShopUI;
class Shop_Buywindow;

/// Runs the bow shop screen: a carousel of the six bows whose centred item grows and fills the info
/// panel, the owned / selected / locked / gift-only marks, selection, buying through the
/// confirmation window, the rewarded-ad offer and the way back to the main screen.
///
/// Every field is authored by the scene builder. The five lists are indexed by bow number.
/// Subscribes to the record when enabled and unsubscribes when disabled. Main thread only.
class ShopManager : public bh::Component {
  public:
    /// Carousel items, one per bow, children of the scrolling grid. UI elements, so their
    /// transforms are held through their rect transforms (a plain transform cannot be referenced).
    std::vector<bh::Ref<bh::RectTransform>> CharacterTransList;
    /// Selection markers (UI elements, held the same way).
    std::vector<bh::Ref<bh::RectTransform>> selectedTransList;
    /// Lock overlays, shown on bows not owned.
    std::vector<bh::Ref<bh::GameObject>> LockobjList;
    /// Stage labels of gift-only bows.
    std::vector<bh::Ref<bh::Text>> eventbow_stage_textlist;
    /// Overlays of gift-only bows not yet owned.
    std::vector<bh::Ref<bh::GameObject>> eventbow_block_objlist;
    /// Price part of the info panel, shown only for a bow that can be bought.
    bh::Ref<bh::GameObject> CharacterCostinfoObj;
    bh::Ref<bh::Text> Character_Nametext;
    bh::Ref<bh::Text> Character_CoinText;
    bh::Ref<bh::Text> bow_tensiontext;
    bh::Ref<bh::Text> bow_spdtext;
    /// The player's coins.
    bh::Ref<bh::Text> coin_text;
    /// The carousel's grid; its cell width is the width of the centre zone.
    bh::Ref<bh::GridLayoutGroup> gridgroup;
    bh::Ref<Shop_Buywindow> shop_buywindow;
    /// The coin-pack window, opened when a bow cannot be paid.
    bh::Ref<CoinShopUI> coinshopui;
    /// The rewarded-ad offer, shown while an ad may be shown.
    bh::Ref<bh::GameObject> CoinRewardObj;
    bh::Ref<bh::Text> Coinrewardtext;
    /// Gets the trigger "rock" when a purchase cannot be paid.
    bh::Ref<bh::Animator> coinrockanimator;
    /// World distance from the carousel's centre (x = 0) within which items are scaled.
    float x_distance_threshold = 1;
    /// Scale at or beyond the threshold.
    float scalemin = 1;
    /// Scale exactly at the centre.
    float scalemax = 1;
    /// The bow shown in the info panel.
    int32_t DisplayBowNum = 0;

    /// The screen's manager; each new one overwrites it.
    static inline bh::Ref<ShopManager> instance;

    void awake() override;
    void on_enable() override;
    /// Looks at the reward offer once more: the screen's ad manager takes its rewarded video when it
    /// first runs, which is after this screen was enabled.
    void start() override;
    void on_disable() override;
    /// Scales the carousel items by their distance from the centre and fills the info panel with
    /// the item that enters the centre zone.
    void update() override;

    // --- refresh callbacks ---------------------------------------------------------------------
    void coinchanged();
    void selectedbowChanged();
    void havebowlist_changed();
    void rewardlefttime_changed();

    // --- operations and buttons ----------------------------------------------------------------
    /// Fills the info panel with bow `bow`: name, price (shown only for a bow that can be bought),
    /// tension and speed; plays the shop's bow-change sound.
    void set_charactercost_display(int32_t bow);
    /// A carousel item pressed: selects an owned bow, offers a buyable one, or tells at which stage
    /// a gift-only bow opens. Traces `bow_selected` {bowNum} on a selection.
    void bow_Onclick(int32_t bow);
    /// Loads "GameScene".
    void Back();
    /// Shows the rewarded video when one may be shown, else the alarm "Impossible".
    void rewardbtn_onclick();

    /// The scale an item gets at distance `d` from the centre when its current x scale is
    /// `current_x` (unchanged beyond the threshold when that is exactly 1).
    static float carousel_scale(float d, float current_x, float threshold, float scale_min, float scale_max);

  private:
    /// Shows or hides each gift-only overlay and writes its stage label; run when enabled.
    void set_eventbow_overlays();
    bool subscribed_ = false;
};
