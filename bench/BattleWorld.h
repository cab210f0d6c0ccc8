#pragma once
// The main screen as the battle benchmarks set it up, and the crowd they fill it with.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/core/World.h"

namespace bh {
class Renderer;
}

namespace bench {

/// A headless world as the game sets it up, with its save folder in a temporary directory; with a
/// renderer, it draws every frame as the game does.
struct GameWorld {
    bh::World world;
    std::filesystem::path dir;
    explicit GameWorld(uint64_t seed, std::shared_ptr<bh::Renderer> renderer = nullptr);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;
};

struct Crowd {
    int monsters = 0, arrows = 0, coins = 0;
};

/// Two arrows for every three monsters and a coin for every three.
Crowd crowd_of(int64_t monsters);

/// Fills the main screen with the crowd: monsters of every kind spread over the field (too
/// strong to die and too far to strike), arrows in flight above them, coins just dropped. Past
/// 300 monsters the field grows to the right with the count, so a big crowd is as dense as a
/// full battle rather than one heap.
void crowd(bh::World& world, Crowd size);

}  // namespace bench
