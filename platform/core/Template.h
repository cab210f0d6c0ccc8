#pragma once
#include <functional>
#include <memory>
#include <string>

namespace bh {

class GameObject;

/// Whether the trees a template builds are made afresh each time or kept in a pool when they go.
enum class Reuse { Fresh, Pooled };

/// A factory for a run-time object tree with its authored values: instantiating it builds a fresh
/// tree (not a clone of a live one). An empty template stands for a missing authored reference.
///
/// A pooled template's trees go back to a pool of the world when they are destroyed, put back as
/// the factory built them, and instantiating takes one from there before it builds another (see
/// World::instantiate). Its factory must wire references within its own tree only.
class Template {
  public:
    using Build = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Build build, Reuse reuse = Reuse::Fresh)
        : def_(std::make_shared<const Def>(Def{std::move(name), std::move(build), reuse})) {}
    explicit operator bool() const { return def_ != nullptr; }
    const std::string& name() const { return def_->name; }
    void build(GameObject& root) const { def_->build(root); }
    bool pooled() const { return def_ && def_->reuse == Reuse::Pooled; }
    /// The same for every copy of one template: what its pool is found by.
    const void* key() const { return def_.get(); }
    /// Holds the template's definition, so that its key names no other while a pool needs it.
    std::shared_ptr<const void> keep_key() const { return def_; }

  private:
    struct Def {
        std::string name;
        Build build;
        Reuse reuse;
    };
    std::shared_ptr<const Def> def_;
};

}  // namespace bh
