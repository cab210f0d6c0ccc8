/*
 * Removes callbacks by identity and raises them from a copy.
 */
#include "game/data/eventclass.h"

void eventclass::remove(const Callback& c) {
    for (auto it = evevent.rbegin(); it != evevent.rend(); ++it) {
        if (it->same_as(c)) {
            // A reverse iterator's base() is one element further on, hence the next().
            evevent.erase(std::next(it).base());
            return;
        }
    }
}

void eventclass::go_event() const {
    if (evevent.empty()) return;
    const std::vector<Callback> snapshot = evevent;
    for (const Callback& c : snapshot) c.call();
}
