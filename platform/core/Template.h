#pragma once
#include <functional>
#include <memory>
#include <string>

namespace bh {

class GameObject;

/// A factory for a run-time object tree with its authored values: instantiating it builds a fresh
/// tree (not a clone of a live one). An empty template stands for a missing authored reference.
class Template {
  public:
    using Build = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Build build)
        : def_(std::make_shared<const Def>(Def{std::move(name), std::move(build)})) {}
    explicit operator bool() const { return def_ != nullptr; }
    const std::string& name() const { return def_->name; }
    void build(GameObject& root) const { def_->build(root); }

  private:
    struct Def {
        std::string name;
        Build build;
    };
    std::shared_ptr<const Def> def_;
};

}  // namespace bh
