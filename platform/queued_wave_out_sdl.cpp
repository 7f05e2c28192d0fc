// Queued wave output on an SDL audio device. SDL's audio callback only copies samples and
// moves finished buffers to the returned list; a notifier thread of ours delivers the done
// notices, so the notice may render and queue again without running inside SDL.
#include "platform/platform.h"
#include "platform/wave_queue.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace quarnex {

// A header travels from queued_ through returned_ to the notice. Callers, SDL's audio thread and
// the notifier meet here, so mutex_ guards both lists and the play position while they run. Only
// pointers are queued, so a header and its samples must stay alive until the notice.
class SdlQueuedWaveOut::State {
public:
    // A notifier still joinable at destruction would end the program, so close must join it; on a
    // device that is not open, close does nothing.
    ~State() { close(); }

    int open(DoneNotice notice)
    {
        if (device_ != 0)
            return kWaveFailed;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return kWaveNoDevice;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &State::audioCallback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Set before the notifier thread exists, so that thread can read it without the lock.
        notice_ = std::move(notice);
        stopping_ = false;
        playedInFront_ = 0;
        // With no allowed changes, SDL converts to the hardware format itself, and the callback
        // can rely on 16-bit mono at kSampleRate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            notice_ = nullptr;
            return kWaveNoDevice;
        }
        notifier_ = std::thread([this] { deliverNotices(); });
        // SDL opens devices paused, so playing starts only once the notifier is running.
        SDL_PauseAudioDevice(device_, 0);
        return kWaveOk;
    }

    int pause()
    {
        if (device_ == 0)
            return kWaveInvalidHandle;
        // SDL does not call the callback while paused, so the queue and the position in its front
        // buffer are kept for restart.
        SDL_PauseAudioDevice(device_, 1);
        return kWaveOk;
    }

    int restart()
    {
        if (device_ == 0)
            return kWaveInvalidHandle;
        SDL_PauseAudioDevice(device_, 0);
        return kWaveOk;
    }

    int write(WaveHeader& header)
    {
        std::lock_guard lock(mutex_);
        // During close, stopping_ rejects buffers that the last notices try to queue, while
        // device_ is still set.
        if (device_ == 0 || stopping_)
            return kWaveInvalidHandle;
        if (queued_.full())
            return kWaveFailed;
        queued_.push(header);
        return kWaveOk;
    }

    int reset()
    {
        if (device_ == 0)
            return kWaveInvalidHandle;
        // Returns without waiting; the notices follow on the notifier thread.
        handBackQueued(false);
        return kWaveOk;
    }

    int close()
    {
        if (device_ == 0)
            return kWaveInvalidHandle;
        // Closing waits for a running audio callback; then nothing reads the buffers.
        SDL_CloseAudioDevice(device_);
        handBackQueued(true);
        // The notifier delivers its remaining notices before it ends, so notice_ is cleared only
        // afterwards. A notice must not call close, since a thread cannot join itself.
        notifier_.join();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
        notice_ = nullptr;
        return kWaveOk;
    }

private:
    static void SDLCALL audioCallback(void* self, Uint8* stream, int bytes)
    {
        static_cast<State*>(self)->play(reinterpret_cast<int16_t*>(stream),
                                                   size_t(bytes) / sizeof(int16_t));
    }

    // Fills one request, across buffers if needed: for 1024 samples with 600 left in the front
    // buffer, it copies 600, retires that buffer and takes 424 from the next.
    void play(int16_t* out, size_t count)
    {
        std::lock_guard lock(mutex_);
        bool finished = false;
        while (count > 0 && !queued_.empty()) {
            const WaveHeader& front = queued_.front();
            const size_t n = std::min(count, front.sampleCount - playedInFront_);
            std::memcpy(out, front.samples + playedInFront_, n * sizeof(int16_t));
            out += n;
            count -= n;
            playedInFront_ += n;
            if (playedInFront_ == front.sampleCount) {
                returned_.push(queued_.pop());
                playedInFront_ = 0;
                finished = true;
            }
        }
        // SDL does not clear the stream beforehand, so whatever the queue could not fill must be
        // made silent.
        std::memset(out, 0, count * sizeof(int16_t));
        if (finished)
            wake_.notify_one();
    }

    void handBackQueued(bool stop)
    {
        {
            std::lock_guard lock(mutex_);
            queued_.moveAllTo(returned_);
            playedInFront_ = 0;
            // Combined with the old value, so a reset can never cancel a stop.
            stopping_ = stopping_ || stop;
        }
        wake_.notify_one();
    }

    void deliverNotices()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The condition is checked under the lock before sleeping, so a wake-up sent earlier
            // is not lost.
            wake_.wait(lock, [this] { return stopping_ || !returned_.empty(); });
            while (!returned_.empty()) {
                WaveHeader& header = returned_.pop();
                // The notice runs unlocked, because it may call write, which takes the same mutex,
                // and the audio callback must not wait for it.
                lock.unlock();
                notice_(header);
                lock.lock();
            }
            // Checked only after returned_ has been drained, so a stop does not skip pending
            // notices.
            if (stopping_)
                return;
        }
    }

    SDL_AudioDeviceID device_ = 0;
    DoneNotice notice_;
    std::thread notifier_;
    std::mutex mutex_;
    std::condition_variable wake_;
    WaveQueue queued_;
    WaveQueue returned_;
    size_t playedInFront_ = 0;
    bool stopping_ = false;
};

SdlQueuedWaveOut::SdlQueuedWaveOut() : state_(std::make_unique<State>()) {}

SdlQueuedWaveOut::~SdlQueuedWaveOut() = default;
int SdlQueuedWaveOut::open(DoneNotice notice) { return state_->open(std::move(notice)); }
int SdlQueuedWaveOut::pause() { return state_->pause(); }
int SdlQueuedWaveOut::restart() { return state_->restart(); }
int SdlQueuedWaveOut::write(WaveHeader& header) { return state_->write(header); }
int SdlQueuedWaveOut::reset() { return state_->reset(); }
int SdlQueuedWaveOut::close() { return state_->close(); }

void showSdlErrorBox(std::string_view text)
{
    // SDL needs a null-terminated string, which a view does not guarantee.
    const std::string message(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), nullptr) != 0)
        showStderrErrorBox(text);
}

}  // namespace quarnex
