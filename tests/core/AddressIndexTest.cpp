// The index of addresses that OrderedRefs finds its entries by: whatever order addresses come and
// go in, it finds exactly those recorded, at their last place.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/core/AddressIndex.h"

namespace {

TEST(AddressIndex, AgreesWithAPlainMapThroughManyArrivalsAndRemovals) {
    std::vector<int> targets(3000);
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 chance(seed);
        bh::AddressIndex<int> index;
        std::map<const int*, size_t> expected;
        for (int step = 0; step < 40000; ++step) {
            // Few addresses at first, so removals hit clusters of collisions; all of them later.
            const size_t span = step < 20000 ? 64 : targets.size();
            const int* key = &targets[chance() % span];
            if (chance() % 3 == 0) {
                index.erase(key);
                expected.erase(key);
            } else {
                const size_t place = chance();
                index.set(key, place);
                expected[key] = place;
            }
        }
        for (const int& t : targets) {
            const size_t* found = index.find(&t);
            auto it = expected.find(&t);
            ASSERT_EQ(found != nullptr, it != expected.end()) << seed;
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
    }
}

}  // namespace
