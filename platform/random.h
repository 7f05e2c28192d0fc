// The magazine's random numbers.
#pragma once

#include <cstdint>

namespace quarnex {

// The classic C-library linear congruential generator: results 0..32767, initial state 1,
// so an unseeded run repeats its sequence.
class Random {
public:
    int next();
    // rand() * 2^-15: a double in [0, 1).
    double rnd() { return next() * (1.0 / 32768.0); }
    // Seeds with x truncated toward zero to 32 bits, then discards one result.
    void seedRandom(double x);

private:
    uint32_t state_ = 1;
};

}  // namespace quarnex
