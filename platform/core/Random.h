#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <variant>

namespace bh {

/// Where game code draws its chance from.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    /// A whole number in [min, max); min when the range is empty.
    virtual int range_int(int min, int max) = 0;
    /// A number in [min, max], both ends included.
    virtual float range_float(float min, float max) = 0;
    float value() { return range_float(0.0f, 1.0f); }
};

/// Our own generator (xoshiro128**, seeded through splitmix64), so a seed gives the same run on
/// every platform and compiler.
class Random final : public RandomSource {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t next_u32();
    int range_int(int min, int max) override;
    float range_float(float min, float max) override;

  private:
    uint32_t s_[4]{};
};

/// Returns given values in order, for tests that need a chosen outcome. When it runs dry it
/// answers the range's minimum and counts the shortfall, so a test can assert it planned enough.
class ScriptedRandom final : public RandomSource {
  public:
    ScriptedRandom& push_int(int v) {
        values_.emplace_back(v);
        return *this;
    }
    ScriptedRandom& push_float(float v) {
        values_.emplace_back(v);
        return *this;
    }
    int range_int(int min, int max) override;
    float range_float(float min, float max) override;
    size_t remaining() const { return values_.size(); }
    int shortfall() const { return shortfall_; }

  private:
    std::deque<std::variant<int, float>> values_;
    int shortfall_ = 0;
};

}  // namespace bh
