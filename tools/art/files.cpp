/*
 * Reads and writes whole files and prints to stderr why an operation failed, so callers need only
 * test the result. readPng takes its bytes from readText and hands them to the PNG decoder, so a
 * file that cannot be opened is reported once, by the inner call.
 */
#include "tools/art/files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace quarnex::art {

std::optional<std::string> readText(const std::string& path)
{
    // Binary mode, because readPng passes PNG bytes through here and newline translation would
    // damage them.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    return text;
}

std::optional<issue::PaletteImage> readPng(const std::string& path)
{
    const std::optional<std::string> bytes = readText(path);
    if (!bytes)
        return std::nullopt;
    issue::PaletteImage image;
    std::string problem;
    if (!issue::decodePalettePng(std::vector<uint8_t>(bytes->begin(), bytes->end()), image, problem)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
        return std::nullopt;
    }
    return image;
}

bool writePng(const std::string& path, const issue::PaletteImage& image)
{
    const std::vector<uint8_t> bytes = issue::encodePalettePng(image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Writing zero bytes succeeds, so an empty encoding has to be tested for itself.
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool reportDiagnostics(const issue::Diagnostics& diagnostics)
{
    for (const issue::Diagnostic& d : diagnostics.all())
        std::fprintf(stderr, "%s\n", issue::formatDiagnostic(d).c_str());
    return !diagnostics.hasErrors();
}

}  // namespace quarnex::art
