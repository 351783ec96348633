#pragma once
#include <cstdint>
#include <random>
#include <vector>

// The program's one random generator: seeded once from the clock at first use;
// tests seed it to replay a draw.
std::mt19937& randomGenerator();
void seedRandom(std::uint32_t seed);
// A uniform whole number in [low, high]; low > high gives low.
int uniformInt(int low, int high);
// Takes one element at a uniformly drawn position out of a non-empty list (the
// order of the rest is not kept).
int takeRandomElement(std::vector<int>& list);
