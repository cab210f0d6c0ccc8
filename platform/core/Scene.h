#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace bh {

/// The objects of one loaded scene, in creation order. The world keeps a current scene and a
/// persistent one for objects that survive scene loads.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t object_count() const;

  private:
    friend class World;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // null slots close up once they are many
    size_t blanks_ = 0;
};

}  // namespace bh
