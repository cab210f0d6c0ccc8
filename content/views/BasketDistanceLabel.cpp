/*
 * Writes two basketball labels from the manager's state, polled on each update. Both compare fresh
 * values with those last written and return early when nothing differs, so the text is formatted
 * again only on a change. The text pointer is part of that comparison, so a newly assigned text
 * gets its words too.
 */
#include "content/views/BasketDistanceLabel.h"

#include <cstdio>

#include "game/sidemodes/basketball/basketball_manager.h"
#include "platform/text/Translate.h"

namespace content {

std::string BasketDistanceLabel::metres(float distance) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(distance));
    return bh::format_text(bh::tr("{0} m"), {buf});
}

void BasketDistanceLabel::update() {
    basketball_manager* m = basketball_manager::instance.get();
    if (!m || !text) return;
    // With the hoop at x 10 and the start at x 5.6 this is 4.4, shown as "4.4 m".
    const float distance = hoop_x - m->start_position().x;
    if (text.get() == shown_text_ && m->curDistanceNum == shown_step_ && distance == shown_distance_) return;
    shown_text_ = text.get();
    shown_step_ = m->curDistanceNum;
    shown_distance_ = distance;
    // The step counts from 0 in the manager and from 1 on screen.
    text->text =
        bh::format_text(bh::tr("STEP {0}   {1}"), {std::to_string(m->curDistanceNum + 1), metres(distance)});
}

void BasketBestLabel::update() {
    basketball_manager* m = basketball_manager::instance.get();
    if (!m || !text) return;
    const float best = m->best_distance().value_or(0);
    const bool error = !m->best_error().empty();
    if (text.get() == shown_text_ && best == shown_best_ && error == shown_error_) return;
    shown_text_ = text.get();
    shown_best_ = best;
    shown_error_ = error;
    // An error takes the place of the distance for as long as it is set.
    if (error)
        text->text = bh::tr("BEST DISTANCE NOT SAVED");
    else
        text->text = best <= 0
                         ? bh::tr("Score from farther and farther away")
                         : bh::format_text(bh::tr("BEST DISTANCE  {0}"), {BasketDistanceLabel::metres(best)});
}

}  // namespace content
