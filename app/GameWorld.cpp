#include "app/GameWorld.h"

#include "app/AdsOption.h"
#include "app/Autoplay.h"
#include "app/PauseVeil.h"
#include "app/StoreOption.h"
#include "content/Content.h"
#include "content/Tables.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {

void install_renderer(bh::World& world, std::shared_ptr<bh::Renderer> renderer,
                      std::function<bool(uint64_t)> draw_frame) {
    bh::Renderer& r = bh::Renderer::install(world, std::move(renderer));
    if (!draw_frame) return;
    // Drawing in software costs more than playing; draw only the frames someone will look at.
    world.phases().remove(bh::FramePhase::Draw, "renderer");
    bh::World* w = &world;
    world.phases().add(bh::FramePhase::Draw, "renderer", [w, &r, wanted = std::move(draw_frame)] {
        if (wanted(w->time().frame_count())) r.draw(*w);
    });
}

}  // namespace

std::unique_ptr<bh::World> make_world(WorldOptions o) {
    auto world = std::make_unique<bh::World>();
    bh::World& w = *world;
    if (o.seed) w.seed(*o.seed);
    if (o.tables) w.set_service(o.tables);
    if (o.trace) w.set_service(o.trace);
    if (o.audio) bh::install_audio(w, *o.audio);
    if (o.physics) bh::install_physics(w, *o.physics);
    if (o.input) {
        bh::Input& input = bh::install_input(w);
        if (o.input_source) input.set_source(std::move(o.input_source));
        if (o.autoplay) install_autoplay(w);
    }
    // Overlays see presses in the order they were installed: the store's sheet lies above the ads'.
    if (o.ads) install_ads(w, *o.ads, o.headless);
    if (o.store) install_store(w, *o.store, o.headless);
    if (o.pause_veil && o.input) install_pause_veil(w);
    // The UI's drawing goes on the renderer, so the renderer comes first.
    if (o.renderer) install_renderer(w, std::move(o.renderer), std::move(o.draw_frame));
    if (o.ui) bh::UiSystem::install(w);
    if (o.screens) content::register_scenes(w);
    return world;
}

}  // namespace app
