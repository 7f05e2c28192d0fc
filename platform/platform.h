// Stand-ins for the operating-system services the magazine uses: clock and sleep,
// the 15-bit random generator, per-key state words and the two wave outputs.
// Each service has a real and a headless implementation; the SDL ones are declared in
// platform/platform_sdl.h and live in their own library.
#pragma once

#include "platform/audio_rate.h"

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quarnex {

// ---- clock -------------------------------------------------------------------

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; only differences of two readings mean anything.
    virtual double timerSeconds() = 0;
    virtual void sleepMs(int milliseconds) = 0;
    // Suspends the calling thread until timerSeconds() reaches seconds (at once if it has).
    virtual void sleepUntil(double seconds) = 0;
};

// The steady clock of the machine and a real sleep.
class SystemClock final : public Clock {
public:
    double timerSeconds() override;
    void sleepMs(int milliseconds) override;
    void sleepUntil(double seconds) override;
};

// A clock that moves only when told to: by sleeps and by explicit advances (the headless
// display advances it on every present). Listeners run on the advancing thread after each
// step, which is how headless audio devices follow the clock deterministically.
class VirtualClock final : public Clock {
public:
    using Listener = std::function<void(double now)>;

    double timerSeconds() override { return now_; }
    void sleepMs(int milliseconds) override;
    void sleepUntil(double seconds) override;
    void advance(double seconds);
    // Returns a handle for removeListener.
    int addListener(Listener listener);
    void removeListener(int handle);

private:
    double now_ = 0.0;
    int nextHandle_ = 1;
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_;
};

// ---- random --------------------------------------------------------------------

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

// ---- keys ----------------------------------------------------------------------

// Virtual-key codes of the keys the magazine queries.
enum VirtualKey : int {
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyUp = 0x26,
    kKeyDown = 0x28,
    kKeyEscape = 0x1B,
    kKeyF1 = 0x70,  // F1..F12 are kKeyF1 + 0..11
};

// Per-key 16-bit state words: bit 15 while the key is down, bit 0 when it went down since
// the previous query of that key. A query clears bit 0. Only real transitions set bit 0;
// backends drop auto-repeat before calling keyDown. A key that went down and up within one
// pump of the window's messages (a tap shorter than a frame) reads as newly pressed (0x8001)
// at its first query before the next pump, as if it were still down.
class KeyStates {
public:
    // The backend starts taking the window's messages for a frame: a tap of the previous
    // pump has had its frame.
    void beginPump();
    void keyDown(int key);
    // A key found down without its press being seen (held when the window got the focus):
    // held, but not newly pressed.
    void keyHeld(int key);
    void keyUp(int key);
    uint16_t keyState(int key);

private:
    uint16_t words_[256] = {};
    bool downInPump_[256] = {};
    bool tapped_[256] = {};
};

// Feeds KeyStates from a keyboard of physical keys (scan codes 0..kPhysicalKeys-1): remembers
// which virtual key each physical key went down as, so that its release lifts that same key
// even when NumLock changed in between, and so that a lost focus can release every held key.
class KeyboardTracker {
public:
    static constexpr int kPhysicalKeys = 512;

    explicit KeyboardTracker(KeyStates& keys) : keys_(keys) {}
    void beginPump() { keys_.beginPump(); }
    // A press seen as it happened; virtualKey 0 means none of the magazine's keys.
    void press(int physicalKey, int virtualKey);
    // A key found down when the focus arrived. The system may never report its release, so
    // the backend asks after it with releaseFoundUnless while holdsFound is true.
    void foundHeld(int physicalKey, int virtualKey);
    void release(int physicalKey);
    void releaseAll();
    bool holdsFound() const { return foundCount_ > 0; }
    // Releases every found key for which downNow(physicalKey) is false.
    void releaseFoundUnless(const std::function<bool(int physicalKey)>& downNow);

private:
    KeyStates& keys_;
    int downAs_[kPhysicalKeys] = {};
    bool found_[kPhysicalKeys] = {};
    int foundCount_ = 0;
};

inline bool newlyPressed(uint16_t stateWord) { return stateWord == 0x8001; }
inline bool held(uint16_t stateWord) { return stateWord != 0; }

// ---- threads -------------------------------------------------------------------

// Asks for the highest scheduling priority for an audio thread. Best effort: real-time
// scheduling needs privileges most users do not have, and then the thread runs as before.
void requestTimeCriticalPriority(std::thread& thread);

// The file of the running program, empty when the system does not say.
std::filesystem::path programFile();

// ---- looping wave output (XM) ----------------------------------------------------

// A sound device that plays one ring of 16-bit stereo 44100 Hz PCM in an endless loop and
// reports how far it has played. The player keeps the ring filled just behind the play
// position. With a real device the player polls from its own thread; a device that follows
// a virtual clock instead runs the player's output step itself, on the advancing thread.
class LoopingWaveOut {
public:
    static constexpr int kRate = kAudioRate;
    static constexpr int kBytesPerFrame = 4;
    using OutputStep = std::function<void()>;

    virtual ~LoopingWaveOut() = default;
    // Opens the device; false when no output is available.
    virtual bool open() = 0;
    // Starts playing ring[0 .. bytes) from its start, looping until reset. The ring stays
    // the caller's and is read until reset returns.
    virtual void play(const int16_t* ring, uint32_t bytes) = 0;
    // Bytes played since play, counting on through the loops (64-bit: no wrap).
    virtual uint64_t position() = 0;
    // Ends the loop; the ring is not read after this returns.
    virtual void reset() = 0;
    // Ends the player's use of the device; a real device stays open for the next open, so
    // that switching music never waits for the system.
    virtual void close() = 0;
    // Hands the device the player's output step. True when the device will run it after
    // every advance of its clock (so the player starts no thread); false when the player
    // must poll from a thread of its own. An empty step detaches.
    virtual bool driveOutputStep(OutputStep step) = 0;
};

// What a device that follows a virtual clock has just played: count samples, the channels
// interleaved, valid during the call. A browser hands them on to its audio output.
using PlayedSamples = std::function<void(const int16_t* samples, size_t count)>;

// Headless device: the play position follows a VirtualClock (44100 frames per second of
// virtual time since play), and after each advance the ring's bytes up to the new position
// go to played (when given), then the output step runs on that thread.
class HeadlessLoopingWaveOut final : public LoopingWaveOut {
public:
    explicit HeadlessLoopingWaveOut(VirtualClock& clock, PlayedSamples played = {});
    ~HeadlessLoopingWaveOut() override;
    bool open() override;
    void play(const int16_t* ring, uint32_t bytes) override;
    uint64_t position() override { return position_; }
    void reset() override;
    void close() override;
    bool driveOutputStep(OutputStep step) override;

private:
    void onAdvance(double now);

    void handOverPlayed(uint64_t from, uint64_t to);

    VirtualClock& clock_;
    PlayedSamples played_;
    int listener_ = 0;
    bool playing_ = false;
    double playStart_ = 0.0;
    uint64_t position_ = 0;
    const int16_t* ring_ = nullptr;
    uint32_t ringBytes_ = 0;
    OutputStep step_;
};

}  // namespace quarnex

// ---- queued wave output (SID stream) -------------------------------------------

namespace quarnex {

// Result codes of the wave outputs; waveErrorText gives the text shown to the user.
enum WaveResult : int {
    kWaveOk = 0,
    kWaveFailed = 1,
    kWaveNoDevice = 2,
    kWaveInvalidHandle = 5,
};

std::string_view waveErrorText(int code);

// One buffer handed to a QueuedWaveOut. The device reads the samples until it hands the
// header back through the done notice; `user` belongs to the caller.
struct WaveHeader {
    const int16_t* samples = nullptr;
    size_t sampleCount = 0;
    void* user = nullptr;
};

// A device that plays queued buffers of 16-bit mono PCM at 44100 Hz one after another and
// hands every buffer back through the done notice once it has been played or reset. Where
// the notice runs is the implementation's (below); it may call write and must not call
// the other operations. Every operation returns a WaveResult.
class QueuedWaveOut {
public:
    using DoneNotice = std::function<void(WaveHeader& header)>;
    static constexpr int kSampleRate = kAudioRate;

    virtual ~QueuedWaveOut() = default;
    // Opens the device running.
    virtual int open(DoneNotice notice) = 0;
    virtual int pause() = 0;
    virtual int restart() = 0;
    virtual int write(WaveHeader& header) = 0;
    // Hands every queued buffer back through the notice.
    virtual int reset() = 0;
    // Hands back what is still queued, like reset, and returns after the last notice. A real
    // device stays open for the next open, silent, so that switching tunes never waits for
    // the system.
    virtual int close() = 0;
};

// A device that plays as the virtual clock advances: the samples played go to played (when
// given), notices of played buffers run on the advancing thread inside VirtualClock::advance,
// those of reset and close on their caller.
class HeadlessQueuedWaveOut final : public QueuedWaveOut {
public:
    explicit HeadlessQueuedWaveOut(VirtualClock& clock, PlayedSamples played = {});
    ~HeadlessQueuedWaveOut() override;
    int open(DoneNotice notice) override;
    int pause() override;
    int restart() override;
    int write(WaveHeader& header) override;
    int reset() override;
    int close() override;

private:
    class State;
    std::unique_ptr<State> state_;
};

// ---- wave outputs pulled by a system sound output ---------------------------------

// A system sound output that pulls 16-bit PCM at 44100 Hz from a fill function on a thread of
// its own. The two pulled wave outputs below are built on it, and keep the music going when
// the sink's device goes away.
class AudioSink {
public:
    // Writes count samples (the channels interleaved); runs on the sink's thread.
    using Fill = std::function<void(int16_t* samples, size_t count)>;

    virtual ~AudioSink() = default;
    // Opens the system's default output for channels interleaved channels, paused. On failure
    // returns false with the device and the reason in error.
    virtual bool open(int channels, Fill fill, std::string& error) = 0;
    // Returns after a running call of fill; while paused, fill is not called and the output
    // plays silence. The outputs use this to hand their buffers over without a lock on the
    // sink's thread.
    virtual void pause(bool paused) = 0;
    // True once the open output has failed for good (device unplugged, sound server gone).
    virtual bool lost() = 0;
    // Stops the output; returns after the last call of fill.
    virtual void close() = 0;
};

// How often an output whose device was lost tries the system's default device again.
constexpr double kSoundRetrySeconds = 0.25;

// The queued wave output (SID stream) on a sink, opened at the first open and kept open until
// the output goes: the sink's thread copies the queued buffers out without a lock, a notifier
// thread of ours delivers the done notices (so a notice may render and queue again), and when
// the sink's device is lost the same thread opens the new default device and plays on from
// where the sound stopped. Failures give one line on stderr naming the stream,
// the device and the reason.
class PulledQueuedWaveOut : public QueuedWaveOut {
public:
    PulledQueuedWaveOut(AudioSink& sink, std::string_view streamName);
    ~PulledQueuedWaveOut() override;
    int open(DoneNotice notice) override;
    int pause() override;
    int restart() override;
    int write(WaveHeader& header) override;
    int reset() override;
    int close() override;

private:
    class State;
    std::unique_ptr<State> state_;
};

// The looping wave output (XM ring) on a sink, opened at the first open and kept open until the
// output goes; the sink's thread reads the ring without a lock. The play position is the count of bytes the
// sink has taken. When the sink's device is lost the position runs on with the clock, in
// silence, so the player and the note bars keep going, and every kSoundRetrySeconds the output
// tries the system's default device again, which then plays on at the position reached.
class PulledLoopingWaveOut : public LoopingWaveOut {
public:
    PulledLoopingWaveOut(AudioSink& sink, Clock& clock, std::string_view streamName);
    ~PulledLoopingWaveOut() override;
    bool open() override;
    void play(const int16_t* ring, uint32_t bytes) override;
    uint64_t position() override;
    void reset() override;
    void close() override;
    bool driveOutputStep(OutputStep) override { return false; }

private:
    class State;
    std::unique_ptr<State> state_;
};

// ---- error box -----------------------------------------------------------------

// Shows one error text to the user; the player's error path takes it as a parameter so
// tests can capture what would be shown.
using ErrorBox = std::function<void(std::string_view text)>;

// One line on stderr.
void showStderrErrorBox(std::string_view text);
// Passes on only the first text it is given, so a failure that repeats (every tune change
// on a machine without sound) shows one box per run. Safe to call from any thread.
ErrorBox showAtMostOnce(ErrorBox box);

}  // namespace quarnex
