// A sound output for tests: the test plays samples with pull() as a device's thread would,
// refuses to open on request, and loses its device on request.
#pragma once

#include "platform/audio_sink.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace quarnex {

class ScriptedSink final : public AudioSink {
public:
    bool open(int channelCount, Fill fill, std::string& error) override
    {
        std::lock_guard lock(mutex_);
        ++opens;
        if (refuse) {
            error = "the test device: refused";
            return false;
        }
        channels = channelCount;
        fill_ = std::move(fill);
        lost_ = false;
        paused = true;
        return true;
    }
    // Like a system's device: returns after a running fill, and no fill starts while paused.
    void pause(bool value) override
    {
        std::lock_guard lock(mutex_);
        paused = value;
    }
    bool lost() override { return lost_; }
    void close() override
    {
        std::lock_guard lock(mutex_);
        fill_ = nullptr;
    }

    // Plays count samples; empty when the sink is closed or paused.
    std::vector<int16_t> pull(size_t count)
    {
        std::lock_guard lock(mutex_);
        if (!fill_ || paused)
            return {};
        std::vector<int16_t> samples(count);
        fill_(samples.data(), count);
        return samples;
    }
    bool isOpen()
    {
        std::lock_guard lock(mutex_);
        return fill_ != nullptr;
    }
    void lose() { lost_ = true; }

    std::atomic<bool> refuse{false};
    std::atomic<int> opens{0};
    std::atomic<bool> paused{true};
    int channels = 0;

private:
    std::mutex mutex_;
    Fill fill_;
    std::atomic<bool> lost_{false};
};

}  // namespace quarnex
