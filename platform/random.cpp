#include "platform/random.h"

namespace quarnex {

int Random::next()
{
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

void Random::seedRandom(double x)
{
    // Truncate toward zero, then keep the low 32 bits (as a C cast through int64 would).
    state_ = static_cast<uint32_t>(static_cast<int64_t>(x));
    next();
}

}  // namespace quarnex
