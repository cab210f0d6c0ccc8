/*
 * Turns a seed into a repeatable stream of 32-bit numbers and maps them to ranges, or plays back
 * queued values instead. A generator's ranged draw uses up one number, except an empty integer
 * range, which uses none, so adding or reordering draws changes what later ones return.
 */
#include "platform/core/Random.h"

namespace bh {

namespace {
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must stay within 1 to 31, since a shift by 32 is undefined.
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::reseed(uint64_t seed) {
    uint64_t x = seed;
    // Two 64-bit outputs fill the four words. They come from different counters and so differ,
    // which rules out the all-zero state that the generator could never leave.
    for (int i = 0; i < 4; i += 2) {
        uint64_t v = splitmix64(x);
        s_[i] = static_cast<uint32_t>(v);
        s_[i + 1] = static_cast<uint32_t>(v >> 32);
    }
}

uint32_t Random::next_u32() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range_int(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int. With span 6, a draw of 0x80000000 gives
    // r = 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift; the bias for spans this small is far below anything a player sees.
    uint64_t r = (static_cast<uint64_t>(next_u32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float Random::range_float(float min, float max) {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    float u = static_cast<float>(next_u32() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * u;
}

int ScriptedRandom::range_int(int min, int) {
    if (values_.empty()) {
        ++shortfall_;
        return min;
    }
    auto v = values_.front();
    values_.pop_front();
    // The queued value is returned even if it lies outside the range; a float loses its fraction,
    // so 2.7 gives 2.
    return std::holds_alternative<int>(v) ? std::get<int>(v) : static_cast<int>(std::get<float>(v));
}

float ScriptedRandom::range_float(float min, float) {
    if (values_.empty()) {
        ++shortfall_;
        return min;
    }
    auto v = values_.front();
    values_.pop_front();
    return std::holds_alternative<float>(v) ? std::get<float>(v) : static_cast<float>(std::get<int>(v));
}

}  // namespace bh
