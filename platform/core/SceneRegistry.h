#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bh {

class World;

/// A screen: the managers it needs and its own objects. Loading it builds the managers first, in
/// the order given, then its objects; the world runs their creation and enable callbacks after.
struct SceneDef {
    using Builder = std::function<void(World&)>;
    /// The managers the screen needs. One that survives from an earlier screen stays, and the copy
    /// made here removes itself, so a screen started on its own has them too.
    std::vector<Builder> managers;
    /// The screen's own objects.
    Builder build;
    /// True once the screen has reached its first state (tap-to-start, the shop on show); a test
    /// starts every screen on its own and runs it until this holds. Empty: as soon as it is loaded.
    std::function<bool(World&)> ready;
};

/// Screens by name.
class SceneRegistry {
  public:
    using Builder = SceneDef::Builder;
    void add(std::string name, SceneDef def) { defs_[std::move(name)] = std::move(def); }
    /// A screen of objects only, without managers.
    void add(std::string name, Builder builder) {
        add(std::move(name), SceneDef{{}, std::move(builder), {}});
    }
    const SceneDef* find(const std::string& name) const {
        auto it = defs_.find(name);
        return it == defs_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [name, d] : defs_) out.push_back(name);
        return out;
    }

  private:
    std::map<std::string, SceneDef> defs_;
};

}  // namespace bh
