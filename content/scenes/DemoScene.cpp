#include "platform/core/World.h"

namespace content {

namespace {
// A token that walks back and forth, so a headless run has something that lives and moves.
class Pacer : public bh::Component {
  public:
    void on_enable() override { start_routine(pace()); }
    bh::Routine pace() {
        for (;;) {
            for (int i = 0; i < 50; ++i) {
                transform().translate({step_, 0, 0});
                co_await bh::next_frame();
            }
            step_ = -step_;
            co_await bh::wait_seconds(0.5f);
        }
    }

  private:
    float step_ = 0.05f;
};
}  // namespace

void build_demo_scene(bh::World& world) {
    auto& pacer = world.create_object("Pacer");
    pacer.add_component<Pacer>();
}

}  // namespace content
