/*
 * Makes a new object on each call, without looking for a manager that already exists.
 */
#include "content/templates/Store.h"

#include "game/monetisation/InAppManager.h"
#include "platform/core/World.h"

namespace content {

bh::GameObject& create_inapp_manager(bh::World& world) {
    bh::GameObject& go = world.create_object("InAppManager");
    go.add_component<InAppManager>();
    return go;
}

}  // namespace content
