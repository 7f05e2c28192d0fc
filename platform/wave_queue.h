// A fixed-capacity first-in first-out list of wave headers, so that queueing a buffer never
// allocates. The wave outputs keep their queued and their returned buffers in these.
#pragma once

#include "platform/queued_wave_out.h"

namespace quarnex {

class WaveQueue {
public:
    static constexpr int kCapacity = 16;

    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kCapacity; }
    WaveHeader& front() const { return *items_[first_]; }

    void push(WaveHeader& header)
    {
        items_[(first_ + count_) % kCapacity] = &header;
        ++count_;
    }

    WaveHeader& pop()
    {
        WaveHeader& header = *items_[first_];
        first_ = (first_ + 1) % kCapacity;
        --count_;
        return header;
    }

    // Moves every header to the end of `to`, in order.
    void moveAllTo(WaveQueue& to)
    {
        while (!empty() && !to.full())
            to.push(pop());
    }

private:
    WaveHeader* items_[kCapacity] = {};
    int first_ = 0;
    int count_ = 0;
};

}  // namespace quarnex
