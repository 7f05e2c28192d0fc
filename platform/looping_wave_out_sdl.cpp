#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace quarnex {

struct SdlLoopingWaveOut::State {
    SDL_AudioDeviceID device = 0;
    // Ring and cursor change only under the device lock, which SDL also holds around the
    // callback.
    const uint8_t* ring = nullptr;
    uint32_t ringBytes = 0;
    uint32_t cursor = 0;
    std::atomic<uint64_t> playedBytes{0};

    // The device's callback: the next bytes of the ring, from the cursor round its end.
    void fillFromRing(Uint8* stream, int length)
    {
        if (!ring) {
            std::memset(stream, 0, size_t(length));
            return;
        }
        int done = 0;
        while (done < length) {
            const int n = int(std::min<uint32_t>(uint32_t(length - done), ringBytes - cursor));
            std::memcpy(stream + done, ring + cursor, size_t(n));
            done += n;
            cursor = (cursor + uint32_t(n)) % ringBytes;
        }
        playedBytes.fetch_add(uint64_t(length), std::memory_order_acq_rel);
    }
};

SdlLoopingWaveOut::SdlLoopingWaveOut() : state_(std::make_unique<State>()) {}

SdlLoopingWaveOut::~SdlLoopingWaveOut()
{
    close();
}

bool SdlLoopingWaveOut::open()
{
    if (state_->device != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* userdata, Uint8* stream, int length) {
        static_cast<State*>(userdata)->fillFromRing(stream, length);
    };
    want.userdata = state_.get();
    SDL_AudioSpec have{};
    state_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (state_->device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void SdlLoopingWaveOut::play(const int16_t* ring, uint32_t bytes)
{
    if (state_->device == 0 || bytes < uint32_t(kBytesPerFrame))
        return;
    SDL_LockAudioDevice(state_->device);
    state_->ring = reinterpret_cast<const uint8_t*>(ring);
    state_->ringBytes = bytes - bytes % kBytesPerFrame;
    state_->cursor = 0;
    state_->playedBytes.store(0, std::memory_order_release);
    SDL_UnlockAudioDevice(state_->device);
    SDL_PauseAudioDevice(state_->device, 0);
}

uint64_t SdlLoopingWaveOut::position()
{
    // A read-modify-write rather than a load: it also publishes the caller's writes to the
    // ring (the blocks rendered since the last poll) to the callback's next fetch_add.
    return state_->playedBytes.fetch_add(0, std::memory_order_acq_rel);
}

void SdlLoopingWaveOut::reset()
{
    if (state_->device == 0)
        return;
    SDL_PauseAudioDevice(state_->device, 1);
    SDL_LockAudioDevice(state_->device);
    state_->ring = nullptr;
    SDL_UnlockAudioDevice(state_->device);
}

void SdlLoopingWaveOut::close()
{
    if (state_->device == 0)
        return;
    reset();
    SDL_CloseAudioDevice(state_->device);
    state_->device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace quarnex
