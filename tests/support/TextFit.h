#pragma once
// Whether a label's text stays on one line in its box, measured in the face the game draws with.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace test_support {

class TextFit {
  public:
    TextFit() : renderer_(bh::Renderer::offscreen()) {}
    /// Fails the test, naming the text, unless it is one line in the label's laid-out box.
    void expect_one_line(const bh::Text& label) {
        ASSERT_TRUE(renderer_) << renderer_.error;
        const float width = (*renderer_)->text_width(label.text, static_cast<float>(label.font_size));
        ASSERT_GE(width, 0) << "no font to measure with";
        const auto* rect = label.get_component<bh::RectTransform>();
        ASSERT_TRUE(rect);
        // In layout pixels, the font's and the box's alike: a label scaled with its card scales both.
        EXPECT_LE(width, rect->rect().w) << "\"" << label.text << "\" wraps in its box";
    }

  private:
    bh::Result<std::shared_ptr<bh::Renderer>> renderer_;
};

}  // namespace test_support
