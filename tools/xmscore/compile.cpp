/*
 * Turns score text into an XM image by parsing it, synthesizing one sample per instrument and
 * writing both out, while one Diagnostics object collects the messages.
 */
#include "tools/xmscore/parser.h"
#include "tools/xmscore/synth.h"
#include "tools/xmscore/xm_writer.h"
#include "tools/xmscore/xmscore.h"

namespace quarnex::xmscore {
namespace {

// The error text below spells this out as 1048576, so change both together.
constexpr size_t kMaxSampleFrames = size_t(1) << 20;

}  // namespace

CompileResult compileScore(std::string_view text, const std::string& fileName)
{
    Diagnostics diagnostics;
    diagnostics.fileName = fileName;
    Score score;
    CompileResult result;
    if (parseScore(text, score, diagnostics)) {
        std::vector<SampleData> samples;
        for (const Instrument& in : score.instruments) {
            if (sampleFrames(in) > kMaxSampleFrames) {
                diagnostics.error(in.line, "instrument " + std::to_string(in.number) +
                                               " would need more than 1048576 sample frames; shorten it");
                // Carrying on reports each oversized instrument in one run.
                continue;
            }
            samples.push_back(synthesize(in));
        }
        // A skipped instrument leaves an error, so samples matches score.instruments one to one
        // here.
        if (diagnostics.errors.empty())
            result.image = writeXm(score, samples);
    }
    result.errors = std::move(diagnostics.errors);
    result.warnings = std::move(diagnostics.warnings);
    return result;
}

}  // namespace quarnex::xmscore
