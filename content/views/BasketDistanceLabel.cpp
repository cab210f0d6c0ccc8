#include "content/views/BasketDistanceLabel.h"

#include <cstdio>

#include "game/sidemodes/basketball/basketball_manager.h"

namespace content {

std::string BasketDistanceLabel::metres(float distance) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", static_cast<double>(distance));
    return buf;
}

void BasketDistanceLabel::update() {
    basketball_manager* m = basketball_manager::instance.get();
    if (!m || !text) return;
    const float distance = hoop_x - m->start_position().x;
    if (text.get() == shown_text_ && m->curDistanceNum == shown_step_ && distance == shown_distance_) return;
    shown_text_ = text.get();
    shown_step_ = m->curDistanceNum;
    shown_distance_ = distance;
    text->text = "STEP " + std::to_string(m->curDistanceNum + 1) + "   " + metres(distance);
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
    if (error)
        text->text = "BEST DISTANCE NOT SAVED";
    else
        text->text = best <= 0 ? "Score from farther and farther away"
                               : "BEST DISTANCE  " + BasketDistanceLabel::metres(best);
}

}  // namespace content
