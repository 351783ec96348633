/*
 * Keeps one clock-seeded Mersenne Twister shared by every draw here, so seedRandom makes the later
 * draws repeat.
 */
#include "platform/random.h"
#include <chrono>

namespace {
std::mt19937& gen()
{
    static std::mt19937 g(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return g;
}
}

std::mt19937& randomGenerator() { return gen(); }
void seedRandom(std::uint32_t seed) { gen().seed(seed); }

int uniformInt(int low, int high)
{
    if (high <= low)
        return low;
    std::uniform_int_distribution<int> d(low, high);
    return d(gen());
}

int takeRandomElement(std::vector<int>& list)
{
    const int i = uniformInt(0, int(list.size()) - 1);
    const int value = list[size_t(i)];
    // The last element fills the taken slot, so a removal costs constant time.
    list[size_t(i)] = list.back();
    list.pop_back();
    return value;
}
