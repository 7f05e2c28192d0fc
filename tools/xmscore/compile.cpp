/*
 * Turns score text into XM bytes: parses it, synthesizes a sample per instrument and writes both
 * out. A failed parse or an oversized instrument gives an empty result.
 */
#include "tools/xmscore/parser.h"
#include "tools/xmscore/synth.h"
#include "tools/xmscore/xm_writer.h"
#include "tools/xmscore/xmscore.h"

namespace quarnex::xmscore {
namespace {

constexpr size_t kMaxSampleFrames = size_t(1) << 20;

}  // namespace

std::vector<uint8_t> compileScore(std::string_view text, const std::string& fileName, issue::Diagnostics& diagnostics)
{
    issue::FileDiagnostics score(diagnostics, fileName);
    Score parsed;
    if (!parseScore(text, parsed, score))
        return {};
    const int errorsBefore = score.errorCount();
    std::vector<SampleData> samples;
    for (const Instrument& in : parsed.instruments) {
        // Exactly 1048576 frames still passes.
        if (sampleFrames(in) > kMaxSampleFrames) {
            score.error(in.line, "instrument " + std::to_string(in.number) +
                                     " would need more than 1048576 sample frames; shorten it");
            // Going on reports every oversized instrument in one run; samples then lacks entries,
            // so the check after the loop must return before writeXm.
            continue;
        }
        samples.push_back(synthesize(in));
    }
    if (score.errorCount() != errorsBefore)
        return {};
    return writeXm(parsed, samples);
}

}  // namespace quarnex::xmscore
