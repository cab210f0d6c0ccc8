// The bow shop: a carousel of bow cards across the middle of the screen, the centred card's values
// in the panel below, the coins at the top right, the reward offer at the bottom left, and the
// confirmation and coin-pack windows over everything.
#include <string>
#include <vector>

#include "content/Art.h"
#include "content/GameScene.h"
#include "content/Handles.h"
#include "content/ShopScene.h"
#include "content/Tables.h"
#include "content/templates/Store.h"
#include "content/templates/UiBits.h"
#include "content/views/CarouselCentre.h"
#include "content/views/OfferedBowView.h"
#include "content/views/PreviousBowButton.h"
#include "content/views/StorePriceLabel.h"
#include "game/data/Allenumclass.h"
#include "game/monetisation/CoinShopUI.h"
#include "game/monetisation/InAppManager.h"
#include "game/screens/ShopManager.h"
#include "game/screens/Shop_Buywindow.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/text/Translate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollView.h"

namespace content {

namespace {

using bh::Vec2;

// The number of cards is fixed here and not taken from the table. The loop in build_carousel makes
// bows 0 to 5, and a table with fewer rows leaves the remaining cards with an empty name, while
// rows past the sixth get no card.
constexpr int kBows = 6;
// One world unit is one reference pixel on this screen, so the carousel's distances, its threshold
// and the grid's cell width all read in pixels from the centre of the screen.
constexpr float kCameraHalfHeight = 360.0f;
// The centre zone is one cell wide; the spacing makes the pitch two cells, so exactly one card at a
// time can be inside it and the info panel never flickers between two bows.
constexpr Vec2 kCell{150, 300};
constexpr float kSpacing = 150;
// 150 + 150 = 300 px from one card's centre to the next. The scene builder passes the same value
// to the shop as its distance threshold, so a change to the cell width or the spacing moves both
// together.
constexpr float kPitch = kCell.x + kSpacing;
// The scales apply to the grid item and so to the card inside it. The 200 by 260 card measures 156
// by 202.8 at the small end and 224 by 291.2 at the large end, which still fits the carousel's 300
// px height. A large card beside a small one reaches 112 + 78 = 190 px of the 300 px pitch, so
// they do not touch.
constexpr float kCardScaleMin = 0.78f;
constexpr float kCardScaleMax = 1.12f;
const Vec2 kCard{200, 260};  // shop_card.svg at its native size
constexpr Vec2 kCentre{0.5f, 0.5f};

/// The coin display's shake when a bow cannot be paid: a quick punch and a red flash.
bh::Clip coin_rock() {
    using bh::Tween;
    // The last two numbers of a tween are its start and its length, and each scale step starts
    // where the one before it stops: 0 to 0.06, 0.06 to 0.14, 0.14 to 0.24. The colour fades back
    // more slowly, until 0.36. Both tracks end at the values they began with, so the display is
    // left as it was; keep that when retiming, and keep the start times in step with the lengths.
    return {{Tween::scale({1, 1, 1}, {1.25f, 1.25f, 1}, 0, 0.06f),
             Tween::scale({1.25f, 1.25f, 1}, {0.92f, 0.92f, 1}, 0.06f, 0.08f),
             Tween::scale({0.92f, 0.92f, 1}, {1, 1, 1}, 0.14f, 0.1f),
             Tween::color({1, 1, 1, 1}, {1, 0.45f, 0.4f, 1}, 0, 0.06f),
             Tween::color({1, 0.45f, 0.4f, 1}, {1, 1, 1, 1}, 0.06f, 0.3f)},
            false};
}

bh::Button& click_to(bh::Button& button, std::function<void()> handler) {
    button.add_listener(std::move(handler));
    return button;
}

/// A button that calls a member of a component while that component lives.
template <class T>
void bind(bh::Button& button, T& target, void (T::*method)()) {
    // The handler outlives this call, so it keeps its own copies of the reference and the method
    // pointer. Once the component is gone the test fails and a click does nothing.
    bh::Ref<T> ref = &target;
    click_to(button, [ref, method] {
        if (ref) (ref.get()->*method)();
    });
}

/// A parchment panel in the middle of a window's layer; returns the panel.
bh::GameObject& window_panel(bh::GameObject& layer, Vec2 size) {
    // Both anchors at the centre give the panel a fixed size that does not stretch with the layer,
    // so the pixel positions of the things placed on it hold.
    auto& panel =
        ui_child(layer, {.name = "Panel", .anchor_min = kCentre, .anchor_max = kCentre, .size = size});
    add_image(panel, "result_panel");
    return panel;
}

// Builds a row with a fixed label on the left and returns the empty text on the right, for the
// caller to hand to whoever writes the value. The two parts meet at 0.6 of the row: in a row 220
// wide the label has 132 px and the value 88. A longer translated label has to fit that share.
bh::Text& label_value(bh::GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                      float width) {
    auto& row = ui_at(parent, name, at, {width, 40});
    add_text(ui_child(row, {.name = "Label", .anchor_max = {0.6f, 1}}),
             {.text = label, .size = 26, .colour = colour::outline, .align = bh::TextAnchor::MiddleLeft});
    return add_text(ui_child(row, {.name = "Value", .anchor_min = {0.6f, 0}, .anchor_max = {1, 1}}),
                    {.size = 30, .colour = colour::dark_red, .align = bh::TextAnchor::MiddleRight});
}

// Carries the pieces of a new card from bow_card to build_carousel, which spreads them over the
// shop's lists, the centring component and the scene handles. It owns nothing: the objects belong
// to the scene, and the struct can go at the end of the loop step.
struct Card {
    // The grid item, one cell in size, and not the visible card. This is what gets scaled and what
    // the shop and the centring component receive.
    bh::RectTransform* item = nullptr;
    bh::RectTransform* marker = nullptr;
    bh::GameObject* lock = nullptr;
    bh::GameObject* gift = nullptr;
    bh::Text* gift_stage = nullptr;
    bh::Button* button = nullptr;
};

/// One bow card: the card, the bow in its picture slot, the name on its plate, and the overlays.
Card bow_card(bh::GameObject& grid, int bow, const std::string& name) {
    Card c;
    auto& item = ui_child(grid, {.name = "Bow" + std::to_string(bow), .size = kCell});
    // Starts the item at the small scale. Scaling the item rather than the card leaves the card's
    // own layout in native pixels and takes the picture, the name and the overlays along.
    item.transform().set_local_scale({kCardScaleMin, kCardScaleMin, kCardScaleMin});
    c.item = item.get_component<bh::RectTransform>();
    auto& card =
        ui_child(item, {.name = "Card", .anchor_min = kCentre, .anchor_max = kCentre, .size = kCard});
    add_image(card, "shop_card");
    // The button sits on the 200 by 260 card, not on the narrower 150 by 300 grid cell around it.
    c.button = &card.add_component<bh::Button>();
    // The art is chosen by the bow's index, so bow 3 shows "bow_3"; a further bow needs a picture
    // with the matching number.
    add_image(ui_at(card, "Picture", {100, 93}, {66, 132}), "bow_" + std::to_string(bow));
    add_text(ui_at(card, "Name", {100, 209}, {160, 44}), {.text = name, .size = 24, .colour = colour::cream});

    // The lock, the gift and the marker share the picture's centre, {100, 93}, and are created
    // after it in the order in which they should lie over one another. Moving the picture means
    // moving the three with it.
    auto& lock = ui_at(card, "Lock", {100, 93}, {164, 150});
    add_image(lock, "", bh::Color(0.23f, 0.14f, 0.09f, 0.45f));
    add_image(ui_at(lock, "Icon", {136, 30}, {48, 48}), "icon_lock");
    c.lock = &lock;

    auto& gift = ui_at(card, "Gift", {100, 93}, {164, 150});
    add_image(gift, "", bh::Color(0.23f, 0.14f, 0.09f, 0.7f));
    add_image(ui_at(gift, "Box", {82, 62}, {96, 96}), "gift_box");
    c.gift_stage = &add_shadowed_text(ui_at(gift, "Stage", {82, 128}, {160, 36}),
                                      {.size = 26, .colour = colour::gold, .offset = 2});
    c.gift = &gift;

    // Three pixels larger on each side than the 164 by 150 overlays, and created last, so its edge
    // shows around a locked or gift card too.
    auto& marker = ui_at(card, "Selected", {100, 93}, {170, 156});
    add_image(marker, "marker_selected");
    c.marker = marker.get_component<bh::RectTransform>();
    return c;
}

bh::GameObject& build_top_bar(bh::GameObject& root, ShopManager& shop, ShopSceneHandles& out) {
    auto& back = ui_at(root, "BackButton", {72, 62}, {96, 96});
    add_image(back, "icon_back");
    out.back = &back.add_component<bh::Button>();
    bind(*out.back, shop, &ShopManager::Back);

    add_shadowed_text(ui_at(root, "Title", {640, 58}, {600, 80}),
                      {.text = bh::tr("BOW SHOP"), .size = 60, .colour = colour::gold, .offset = 4});

    // The animator goes on this parent object, so the punch scales the frame, the icon and the
    // number as one. The shop gets the number's text and the animator separately.
    auto& coins = ui_at(root, "Coins", {1100, 62}, {300, 76});
    add_image(coins, "button");
    add_image(ui_child(coins, {.name = "Icon",
                               .anchor_min = {0, 0.46f},
                               .anchor_max = {0, 0.46f},
                               .pos = {46, 0},
                               .size = {48, 48}}),
              "icon_coin");
    // The negative width is taken off the stretched parent: 300 - 100 = 200 px, shifted right by
    // 30, which puts the number between x 80 and 280. The icon ends at 46 + 24 = 70, so a long
    // right-aligned number stops short of it.
    auto& value =
        ui_child(coins, {.name = "Value", .anchor_max = {1, 0.9f}, .pos = {30, 0}, .size = {-100, 0}});
    shop.coin_text = &add_shadowed_text(value, {.text = "0",
                                                .size = 34,
                                                .colour = colour::cream,
                                                .offset = 2,
                                                .align = bh::TextAnchor::MiddleRight});
    auto& anim = coins.add_component<bh::Animator>();
    anim.add_clip("rock", coin_rock());
    shop.coinrockanimator = &anim;
    return coins;
}

// Builds the scrolling row and wires each card to the shop, to the centring component and to the
// scene handles. It must run before the info panel and the buy window are built, because both look
// up the CarouselCentre that is added here.
bh::ScrollView& build_carousel(bh::GameObject& root, ShopManager& shop, const std::vector<std::string>& names,
                               ShopSceneHandles& out) {
    // Centred at 252 and 300 high, the view covers y 102 to 402, the same strip as the "Band"
    // behind it. The hint at 416 and the info panel, which starts at 432, follow directly below,
    // so these numbers change together.
    auto& view =
        ui_child(root, {.name = "Carousel", .anchor_max = {1, 0}, .pos = {0, 252}, .size = {0, 300}});
    auto& scroll = view.add_component<bh::ScrollView>();
    scroll.deceleration_rate = 0.02f;  // a flick glides past a few cards, not the whole row
    // Anchored and pivoted at its left edge with no width of its own: the grid's fit gives it one,
    // and the growth goes to the right, which keeps the first card's place fixed.
    auto& content = ui_child(view, {.name = "Grid",
                                    .anchor_min = {0, 0.5f},
                                    .anchor_max = {0, 0.5f},
                                    .pivot = {0, 0.5f},
                                    .size = {0, kCell.y}});
    auto& grid = content.add_component<bh::GridLayoutGroup>();
    grid.cell_size = kCell;
    grid.spacing = {kSpacing, 0};
    grid.constraint = bh::GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraint_count = 1;
    // Padding of half a screen less half a cell lets the first and the last card reach the centre.
    grid.padding_left = grid.padding_right = 640 - kCell.x / 2;
    // The fitted width is 565 + 6 x 150 + 5 x 150 + 565 = 2780 px. Less the 1280 px view, that
    // leaves 1500 px to scroll, exactly five pitches, so the first card is centred at one end and
    // the last at the other.
    grid.fit_content = true;
    scroll.content = content.get_component<bh::RectTransform>();
    shop.gridgroup = &grid;
    // Placed on the same object as the scroll view, since later builders receive the scroll view
    // and find this component through its game object.
    auto& centre = view.add_component<CarouselCentre>();
    centre.carousel = &scroll;

    // The lists are filled in step, one entry per bow, so index b means the same bow in every one
    // of them. Skipping an entry for a single bow would shift the later ones onto the wrong card.
    for (int b = 0; b < kBows; ++b) {
        Card c =
            bow_card(content, b, b < static_cast<int>(names.size()) ? names[static_cast<size_t>(b)] : "");
        shop.CharacterTransList.emplace_back(c.item);
        shop.selectedTransList.emplace_back(c.marker);
        shop.LockobjList.emplace_back(c.lock);
        shop.eventbow_block_objlist.emplace_back(c.gift);
        shop.eventbow_stage_textlist.emplace_back(c.gift_stage);
        out.bows.emplace_back(c.button);
        centre.cards.emplace_back(c.item);
        bh::Ref<ShopManager> ref = &shop;
        bh::Ref<CarouselCentre> to_middle = &centre;
        // The index is copied into the handler because the loop variable moves on. The card is
        // sent to the middle before the shop hears of the click, and the two references are tested
        // separately, so one can be gone without stopping the other.
        click_to(*c.button, [ref, to_middle, b] {
            if (to_middle) to_middle->bring(b);
            if (ref) ref->bow_Onclick(b);
        });
    }
    add_shadowed_text(ui_at(root, "Hint", {640, 416}, {700, 30}),
                      {.text = bh::tr("Drag to browse, tap a bow to select or buy it"),
                       .size = 22,
                       .colour = colour::cream,
                       .offset = 2});
    return scroll;
}

/// Where the price stands for a bow on sale: after a purchase, the way back to the bow it replaced.
void build_previous_bow(bh::GameObject& panel, CarouselCentre& centre) {
    // Shares its centre, {410, 130}, with the "Cost" group, so the two are meant to take turns in
    // one place.
    auto& offer = ui_at(panel, "PreviousBow", {410, 130}, {230, 84});
    const ArtButton button = art_button(offer, "", 24);
    // The component lives on the panel and not on the offer it controls, so hiding the offer does
    // not switch the component off with it.
    auto& view = panel.add_component<PreviousBowButton>();
    view.offer = &offer;
    view.label = button.label;
    view.centre = &centre;
    bind(*button.button, view, &PreviousBowButton::take);
}

// The texts here are made without content and handed to the shop by pointer; the values come
// later, when a card is shown.
void build_info_panel(bh::GameObject& root, ShopManager& shop, CarouselCentre& centre) {
    auto& panel = ui_at(root, "InfoPanel", {640, 542}, {560, 220});
    add_image(panel, "result_panel");
    shop.Character_Nametext = &add_shadowed_text(
        ui_at(panel, "Name", {280, 50}, {440, 50}),
        {.size = 40, .colour = colour::dark_red, .offset = 2, .shadow = colour::light_shadow});
    shop.bow_tensiontext = &label_value(panel, "Tension", bh::tr("Tension"), {170, 108}, 220);
    shop.bow_spdtext = &label_value(panel, "Speed", bh::tr("Speed Lv."), {170, 152}, 220);

    auto& cost = ui_at(panel, "Cost", {410, 130}, {200, 100});
    add_text(ui_at(cost, "Label", {100, 22}, {200, 32}),
             {.text = bh::tr("Price"), .size = 26, .colour = colour::outline});
    add_image(ui_at(cost, "Coin", {44, 66}, {40, 40}), "icon_coin");
    shop.Character_CoinText =
        &add_text(ui_at(cost, "Value", {136, 66}, {128, 44}),
                  {.size = 34, .colour = colour::dark_red, .align = bh::TextAnchor::MiddleLeft});
    // The whole group is handed over, so the word, the coin and the number can be shown or hidden
    // in one step.
    shop.CharacterCostinfoObj = &cost;
    build_previous_bow(panel, centre);
}

void build_reward_offer(bh::GameObject& root, ShopManager& shop) {
    auto& offer = ui_at(root, "RewardOffer", {170, 580}, {250, 92});
    bh::Button& button = *art_button(offer, "", 34).button;
    add_image(ui_child(offer, {.name = "Icon",
                               .anchor_min = {0, 0.44f},
                               .anchor_max = {0, 0.44f},
                               .pos = {52, 0},
                               .size = {64, 64}}),
              "icon_ad");
    add_image(ui_child(offer, {.name = "Coin",
                               .anchor_min = {1, 0.44f},
                               .anchor_max = {1, 0.44f},
                               .pos = {-42, 0},
                               .size = {40, 40}}),
              "icon_coin");
    auto& amount =
        ui_child(offer, {.name = "Amount", .anchor_max = {1, 0.88f}, .pos = {12, 0}, .size = {-60, 0}});
    // No amount is set here; the shop receives the text to fill in, and the object of the whole
    // offer further down so it can be shown or hidden.
    shop.Coinrewardtext = &add_shadowed_text(amount, {.size = 34, .colour = colour::cream, .offset = 2});
    bind(button, shop, &ShopManager::rewardbtn_onclick);
    shop.CoinRewardObj = &offer;
}

// Two components share the window's layer: Shop_Buywindow takes the answers and holds the price
// text, while OfferedBowView holds the picture, the name and the comparison and is given both the
// window and the carousel's centring component.
void build_buy_window(bh::GameObject& root, ShopManager& shop, bh::ScrollView& carousel,
                      ShopSceneHandles& out) {
    auto& layer = modal_layer(root, "BuyWindow", 0.55f);
    auto& panel = window_panel(layer, {540, 450});
    add_shadowed_text(ui_at(panel, "Title", {270, 50}, {460, 48}), {.text = bh::tr("BUY THIS BOW?"),
                                                                    .size = 36,
                                                                    .colour = colour::dark_red,
                                                                    .offset = 2,
                                                                    .shadow = colour::light_shadow});
    auto& window = layer.add_component<Shop_Buywindow>();
    auto& offered = layer.add_component<OfferedBowView>();
    offered.window = &window;
    // Needs a carousel that already carries its CarouselCentre, which build_carousel sees to.
    offered.centre = carousel.game_object().get_component<CarouselCentre>();
    offered.picture = &add_image(ui_at(panel, "Picture", {96, 142}, {48, 96}), "");
    offered.name = &add_text(ui_at(panel, "Name", {290, 112}, {340, 48}),
                             {.size = 38, .colour = colour::outline, .align = bh::TextAnchor::MiddleCenter});
    add_image(ui_at(panel, "Coin", {228, 170}, {44, 44}), "icon_coin");
    window.cointext =
        &add_text(ui_at(panel, "Price", {352, 170}, {180, 52}),
                  {.size = 40, .colour = colour::dark_red, .align = bh::TextAnchor::MiddleLeft});
    // The bow in use beside the one on offer, since buying equips it.
    constexpr float kNow = 330, kNew = 450;
    add_text(ui_at(panel, "InUse", {kNow, 224}, {120, 26}),
             {.text = bh::tr("in use"), .size = 20, .colour = colour::outline});
    add_text(ui_at(panel, "ThisBow", {kNew, 224}, {120, 26}),
             {.text = bh::tr("this bow"), .size = 20, .colour = colour::outline});
    // Makes one line of the comparison at height y and returns its two value texts, with the arrow
    // halfway between the columns at (330 + 450) / 2 = 390. The row's name is a prefix for the
    // child names, so two rows need different ones.
    auto compare_row = [&](const std::string& name, const std::string& label, float y) {
        add_text(ui_at(panel, name, {150, y}, {220, 36}),
                 {.text = label, .size = 26, .colour = colour::outline, .align = bh::TextAnchor::MiddleLeft});
        add_text(ui_at(panel, name + "Arrow", {(kNow + kNew) / 2, y}, {40, 36}),
                 {.text = "→", .size = 26, .colour = colour::outline});
        return ComparedValue{
            .in_use = &add_text(ui_at(panel, name + "InUse", {kNow, y}, {100, 36}),
                                {.size = 30, .colour = colour::outline}),
            .offered = &add_text(ui_at(panel, name + "Offered", {kNew, y}, {100, 36}), {.size = 30})};
    };
    offered.tension = compare_row("Tension", bh::tr("Tension"), 260);
    offered.speed = compare_row("Speed", bh::tr("Speed Lv."), 300);
    out.buy_yes = art_button(ui_at(panel, "Yes", {160, 372}, {200, 80}), bh::tr("YES"), 36).button;
    bind(*out.buy_yes, window, &Shop_Buywindow::yes_onclick);
    out.buy_no = art_button(ui_at(panel, "No", {380, 372}, {200, 80}), bh::tr("NO"), 36).button;
    bind(*out.buy_no, window, &Shop_Buywindow::no_onclick);
    // The shop keeps a pointer to the window, so it can reach it while the layer is inactive and
    // does not have to search for it.
    shop.shop_buywindow = &window;
    layer.set_active(false);
}

void build_coin_packs(bh::GameObject& root, ShopManager& shop) {
    auto& layer = modal_layer(root, "CoinShop", 0.55f);
    auto& panel = window_panel(layer, {860, 500});
    auto& ui = layer.add_component<CoinShopUI>();
    add_shadowed_text(ui_at(panel, "Title", {430, 50}, {700, 52}), {.text = bh::tr("NEED MORE COINS?"),
                                                                    .size = 42,
                                                                    .colour = colour::dark_red,
                                                                    .offset = 2,
                                                                    .shadow = colour::light_shadow});
    // One row ties a pack's picture, the amount printed on it, its store product and the method
    // that buys it. Nothing checks that these agree: the amount is display text, so changing a
    // pack means changing the whole row.
    struct Pack {
        const char* art;
        const char* amount;
        const char* product;
        void (CoinShopUI::*buy)();
    };
    const Pack packs[] = {
        {"coinpack_500", "500", InAppManager::productId1, &CoinShopUI::coin500buy_onclick},
        {"coinpack_2000", "2000", InAppManager::productId2, &CoinShopUI::coin2000buy_onclick},
        {"coinpack_9000", "9000", InAppManager::productId3, &CoinShopUI::coin9000buy_onclick}};
    // With a step of 240 the cards stand at 190, 430 and 670. That leaves 40 px between the 200 px
    // cards and 90 px at either side of the 860 px panel; a fourth pack would not fit without new
    // numbers.
    float x = 190;
    for (const Pack& p : packs) {
        auto& card = ui_at(panel, p.art, {x, 250}, {200, 260});
        add_image(card, p.art);
        add_shadowed_text(ui_at(card, "Amount", {100, 209}, {160, 44}),
                          {.text = p.amount, .size = 34, .colour = colour::cream, .offset = 2});
        bind(card.add_component<bh::Button>(), ui, p.buy);
        auto& price = ui_at(panel, std::string(p.art) + "_price", {x, 101}, {200, 36});
        auto& label = price.add_component<StorePriceLabel>();
        // The same product constant that the row pairs with its buy method, so the price shown and
        // the purchase refer to one product. The dash is what stands there until a price is
        // written.
        label.product_id = p.product;
        label.price = &add_text(price, {.text = "-", .size = 30, .colour = colour::dark_red});
        x += 240;
    }
    bh::Button& close = *art_button(ui_at(panel, "Close", {430, 436}, {200, 72}), bh::tr("CLOSE"), 32).button;
    // Closing only hides the layer, so the window and its wiring stay in place for the next time.
    // The handler works on the layer directly and does not go through CoinShopUI.
    bh::Ref<bh::GameObject> window = &layer;
    click_to(close, [window] {
        if (window) window->set_active(false);
    });
    shop.coinshopui = &ui;
    layer.set_active(false);
}

// Returns the translated names in table order, which makes the row number the bow's index. Without
// the tables service the list is empty, and the cards are still built, with blank names.
std::vector<std::string> bow_names(bh::World& world) {
    std::vector<std::string> names;
    if (const auto* tables = world.service<DesignTables>())
        for (const auto& row : tables->per_bowtable->param) names.push_back(bh::tr(row.Name));
    return names;
}

}  // namespace

void build_character_shop_scene(bh::World& world) {
    auto& cam = world.create_object("Main Camera");
    cam.transform().set_position({0, 0, -10});
    cam.add_component<bh::Camera>().orthographic_size = kCameraHalfHeight;

    // Order on this canvas is drawing order: the sky and the band first, then the shop's parts,
    // and the two modal layers last so that they cover everything else.
    auto& root = screen_canvas(world, "ShopUI", 10);
    add_image(ui_fill(root, "Sky"), "sky");
    add_image(
        ui_child(
            root,
            {.name = "Band", .anchor_max = {1, 0}, .pivot = {0.5f, 0}, .pos = {0, 102}, .size = {0, 300}}),
        "", bh::Color(0.23f, 0.14f, 0.09f, 0.18f));

    // Created before the widgets because each builder below stores its texts, objects or
    // components in it.
    auto& shop = root.add_component<ShopManager>();
    // At 300 px the neighbours of a centred card lie exactly on the threshold.
    shop.x_distance_threshold = kPitch;
    shop.scalemin = kCardScaleMin;
    shop.scalemax = kCardScaleMax;
    // No bow is shown yet, so the card at the centre fills the panel on the first frame.
    shop.DisplayBowNum = -1;

    ShopSceneHandles out;
    build_top_bar(root, shop, out);
    bh::ScrollView& carousel = build_carousel(root, shop, bow_names(world), out);
    build_info_panel(root, shop, *carousel.game_object().get_component<CarouselCentre>());
    build_reward_offer(root, shop);
    build_buy_window(root, shop, carousel, out);
    build_coin_packs(root, shop);
    // Published last, when the builders have filled in the buttons. The handles are moved out, so
    // nothing may read the local copy after this.
    publish(world, std::move(out));
}

bh::SceneDef character_shop_screen() {
    // Start-up order as on the main screen: tables, record and what survives between screens
    // first, then the shop, whose enabling reads the record. The shop has no colliders, so the
    // full collision matrix that a scene load leaves serves it.
    return {
        .managers = {build_screen_managers, build_ad_manager, [](bh::World& w) { create_inapp_manager(w); }},
        .build = build_character_shop_scene,
        .ready = [](bh::World&) {
            // The pointer is tested first, as there may be no shop yet; the screen then counts as
            // ready once the shop is active and enabled.
            return ShopManager::instance && ShopManager::instance->is_active_and_enabled();
        }};
}

}  // namespace content
