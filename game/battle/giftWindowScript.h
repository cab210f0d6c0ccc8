#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// The window that announces a gift bow and runs the given acceptance when OK is pressed. There is
/// one window: each register replaces the bow and the action of the one before.
class giftWindowScript : public bh::Component {
  public:
    bh::Ref<bh::Image> giftimage;
    bh::Ref<bh::Text> bowname_text;
    bh::Ref<bh::Text> bowspd_text;
    bh::Ref<bh::Text> bowtension_text;
    /// Run when OK is pressed; set by register_, never cleared.
    std::function<void()> action;

    /// `register` (a reserved word in C++): fills the window with the bow's picture, name, tension
    /// and speed level, keeps the action and shows the window.
    void register_(int32_t bowNum, std::function<void()> action);
    /// The OK button: runs the action if there is one, then hides the window.
    void okonclick();
};

/// Tension as the bow card shows it: up to 7 significant digits, no trailing zeros, no point for
/// a whole number ("2", "1.5").
std::string tension_text(float value);
