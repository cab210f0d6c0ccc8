#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bh {

class World;

/// Scene builders by name. A builder creates and wires the scene's objects; the world runs their
/// creation and enable callbacks after it returns.
class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;
    void add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
    const Builder* find(const std::string& name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [name, b] : builders_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Builder> builders_;
};

}  // namespace bh
