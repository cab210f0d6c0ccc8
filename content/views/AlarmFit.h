#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {

/// About how many lines `text` takes at `size` pixels in a box `width` pixels wide, wrapped at the
/// spaces: Hangul syllables are about a size wide, Latin letters, digits and signs about half.
int estimated_lines(std::string_view text, int size, float width);

/// Fits an alarm text's band to its words once they are set: a long message wraps at its spaces
/// (the text drawing does that) onto as many lines as it needs, and the band grows to hold them;
/// past three lines the words get smaller instead, so the band never leaves the screen.
class AlarmFit : public bh::Component {
  public:
    bh::Ref<bh::Text> text;
    int max_lines = 3;
    void update() override;

  private:
    bool fitted_ = false;
};

}  // namespace content
