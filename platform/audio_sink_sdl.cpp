// The SDL outputs: the audio sink on an SDL audio device of the system's default output, and the
// two wave outputs on sinks of their own.
#include "platform/audio_rate.h"
#include "platform/audio_sink.h"
#include "platform/clock.h"
#include "platform/platform_sdl.h"
#include "platform/pulled_wave_out.h"

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace quarnex {

namespace {

// Frames per SDL audio device buffer (46 ms at 44100 Hz): at least two periods of the sound
// servers' default quantum (PipeWire: 1024 frames at 48 kHz), so a late wake-up of our thread
// or the server's does not run the device dry and crackle.
constexpr int kSdlDeviceBufferFrames = 2048;

// An SDL audio device on the system's default output; SDL's audio subsystem is started by
// open and stopped by close. Converts to whatever the device takes. The listener's gain, when
// given, is applied to what the outputs fill in.
class SdlAudioSink final : public AudioSink {
public:
    explicit SdlAudioSink(const OutputGain* gain) : gain_(gain) {}
    ~SdlAudioSink() override;
    bool open(int channels, Fill fill, std::string& error) override;
    void pause(bool paused) override;
    bool lost() override;
    void close() override;

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    const OutputGain* gain_;
    uint32_t device_ = 0;
    Fill fill_;
};

// SDL's audio subsystem is started, stopped and its devices opened and closed from the main
// thread and from the outputs' own threads (when a device is lost): one at a time.
std::mutex& sdlAudioMutex()
{
    static std::mutex mutex;
    return mutex;
}

// "the default output device "NAME" (DRIVER)", as far as SDL can tell.
std::string defaultDeviceName()
{
    std::string text = "the default output device";
    char* name = nullptr;
    SDL_AudioSpec spec;
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name != nullptr) {
        text += " \"";
        text += name;
        text += '"';
        SDL_free(name);
    }
    if (const char* driver = SDL_GetCurrentAudioDriver())
        text += std::string(" (") + driver + ")";
    return text;
}

#if defined(__linux__)
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...)
{}
#endif

// ALSA writes lines of its own on stderr at every open that fails, and an output without a
// device tries once a second: they are dropped, and our one line says what failed. SDL loads
// the same library, so the handler set here is the one it meets.
void silenceAlsaMessages()
{
#if defined(__linux__)
    static const bool silenced = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW);
        if (alsa == nullptr)
            return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto* setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler != nullptr && setHandler(&dropAlsaMessage) == 0;
    }();
    (void)silenced;
#endif
}

}  // namespace

SdlAudioSink::~SdlAudioSink()
{
    close();
}

bool SdlAudioSink::open(int channels, Fill fill, std::string& error)
{
    std::lock_guard lock(sdlAudioMutex());
    if (device_ != 0)
        return true;
    silenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const char* named = SDL_getenv("SDL_AUDIODRIVER");
        error = std::string("no audio driver") +
                (named != nullptr ? std::string(" (SDL_AUDIODRIVER=") + named + ")" : std::string()) + ": " +
                SDL_GetError();
        return false;
    }
    fill_ = std::move(fill);
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = kSdlDeviceBufferFrames;
    want.callback = &SdlAudioSink::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        // Asking after the device sets an error of its own.
        const std::string reason = SDL_GetError();
        error = "cannot open " + defaultDeviceName() + ": " + reason;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fill_ = nullptr;
        return false;
    }
    return true;
}

void SdlAudioSink::pause(bool paused)
{
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

bool SdlAudioSink::lost()
{
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlAudioSink::close()
{
    std::lock_guard lock(sdlAudioMutex());
    if (device_ == 0)
        return;
    // Returns once a running callback has finished.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    fill_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::callback(void* self, uint8_t* stream, int bytes)
{
    auto& sink = *static_cast<SdlAudioSink*>(self);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const size_t count = static_cast<size_t>(bytes) / sizeof(int16_t);
    sink.fill_(samples, count);
    if (sink.gain_ != nullptr)
        sink.gain_->apply(samples, count);
}

std::unique_ptr<QueuedWaveOut> createSdlQueuedWaveOut(std::string_view streamName, const OutputGain* gain)
{
    return createPulledQueuedWaveOut(std::make_unique<SdlAudioSink>(gain), streamName);
}

std::unique_ptr<LoopingWaveOut> createSdlLoopingWaveOut(std::string_view streamName, const OutputGain* gain)
{
    // The system clock keeps no state of its own: one serves every output.
    static SystemClock clock;
    return createPulledLoopingWaveOut(std::make_unique<SdlAudioSink>(gain), clock, streamName);
}

}  // namespace quarnex
