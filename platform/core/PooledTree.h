#pragma once
// What a world's pools hold of each tree a pooled template built: its objects and components as
// the factory left them, so a departed tree can be put back that way and handed out again.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bh {

class Component;
class GameObject;
class Scene;
class Transform;

struct PooledTree {
    /// One object of the tree as its factory left it.
    struct Part {
        GameObject* object = nullptr;
        std::string name, tag;
        int layer = 0;
        bool active_self = true, active_in_hierarchy = true;
        Vec3 position{};
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        bool changed = true, changed_below = false;
        Transform* parent = nullptr;  // none for the root
        std::vector<Transform*> children;
        std::vector<size_t> components;  // places in `components`, in the object's order
    };

    const void* key = nullptr;                        // the template's
    std::shared_ptr<const void> key_kept;             // which keeps it from naming another
    size_t slot = 0;                                  // place in the world's list of trees
    std::vector<Part> parts;                          // in creation order; the root first
    std::vector<Component*> components;               // in the order they were added
    std::vector<std::unique_ptr<Component>> kept;     // each of them as built
    std::vector<char> enabled;                        // and whether it was enabled then
    std::vector<std::unique_ptr<Component>> parked;   // destroyed in this life, back at departure
    std::vector<std::unique_ptr<Component>> staging;  // sorting them back, at departure
    std::vector<std::unique_ptr<GameObject>> owned;   // while in the pool
    size_t seen = 0;                                  // parts met by the departure under way
    bool waiting = false;
};

}  // namespace bh
