/*
 * Passes a component's requests for enabling, routines and delayed calls on to its world, and
 * keeps the component's own table of methods that can be called by name.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace bh {

Component::~Component() {
    // Holders of the shared Liveness can outlast the component and learn from this flag that it is
    // gone.
    life_->alive = false;
}

void Component::set_enabled(bool enabled) {
    object_->world().set_component_enabled(*this, enabled);
}

RoutineHandle Component::start_routine(Routine routine) {
    return world().start_routine(*this, std::move(routine));
}

void Component::stop_all_routines() {
    world().stop_routines_of(*this);
}

void Component::receive(std::string name, std::function<void(const std::any&)> method) {
    // Registering a name again replaces its method, so names stay unique.
    for (auto& [n, m] : receivers_) {
        if (n == name) {
            m = std::move(method);
            return;
        }
    }
    receivers_.emplace_back(std::move(name), std::move(method));
}

void Component::invoke(std::string name, float delay) {
    world().invoke(*this, std::move(name), delay);
}

void Component::cancel_invoke(std::string_view name) {
    world().cancel_invoke(*this, name);
}

bool Component::call_receiver(std::string_view name, const std::any& arg) {
    for (auto& [n, m] : receivers_) {
        if (n == name) {
            auto method = m;  // the method may re-register receivers while it runs
            method(arg);
            // The loop must end here, because the method may have changed receivers_ and
            // invalidated its iterators.
            return true;
        }
    }
    return false;
}

}  // namespace bh
