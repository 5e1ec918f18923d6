#include <sys/stat.h>

#include <set>
#include <vector>

#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/file_formats.h"
#include "cli/streams.h"

namespace {

ExitStatus convertOne(const std::string& input, const std::string& output, const ConvertOptions& options) {
    const std::optional<LoadedSet> loaded = loadInput(input, options.out.from, options.at);
    if (!loaded) return ExitStatus::BadInput;
    return writeGlyphs(loaded->set, rangeOr(options.out.range, loaded->filled), output, options.out, loaded->format,
                       input);
}

// An input converted and waiting to be saved with the others.
struct Converted {
    std::string output;
    std::string base;
    std::vector<std::uint8_t> bytes;
};

ExitStatus convertForFolder(const std::string& input, const ConvertOptions& options, const FileFormat& format,
                            std::vector<Converted>& converted) {
    const std::optional<LoadedSet> loaded = loadInput(input, options.out.from, options.at);
    if (!loaded) return ExitStatus::BadInput;
    Converted next{nameInFolder(options.outDir, input, format), nameInFolder("", input, format), {}};
    const ExitStatus status = exportGlyphsFor(loaded->set, rangeOr(options.out.range, loaded->filled), next.output,
                                              options.out, loaded->format, input, next.bytes);
    if (status == ExitStatus::Done) converted.push_back(std::move(next));
    return status;
}

// The converted inputs saved together, each failure reported.
ExitStatus saveIntoFolder(const std::string& folder, const std::vector<Converted>& converted) {
    std::vector<files::FolderOutput> outputs;
    outputs.reserve(converted.size());
    for (const Converted& one : converted) outputs.push_back({one.base, one.bytes});
    const std::vector<std::string> problems = writeOutputsIntoFolder(folder, outputs);
    ExitStatus status = ExitStatus::Done;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        if (problems[i].empty()) continue;
        reportOutput(converted[i].output, problems[i]);
        status = graver(status, ExitStatus::BadOutput);
    }
    return status;
}

bool isFolder(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Every input into the folder, each under its own name with the format's
// extension; a bad file is reported and the others go on.
ExitStatus convertIntoFolder(const ConvertOptions& options) {
    if (!isFolder(options.outDir)) {
        reportOutput(options.outDir, "is not a folder");
        return ExitStatus::BadOutput;
    }
    const FileFormat format = *fileFormatNamed(options.out.to);
    std::set<std::string> outputs;
    for (const std::string& input : options.inputs) {
        if (input == "-") {
            reportInput(input, "cannot go into --out-dir, which names outputs after their inputs");
            return ExitStatus::Usage;
        }
        if (!outputs.insert(nameInFolder(options.outDir, input, format)).second) {
            reportInput(input, "would be written over the output of another input of the same name");
            return ExitStatus::Usage;
        }
    }
    // Every input is read and converted before any output is saved, so that
    // the outputs are flushed and named together.
    ExitStatus status = ExitStatus::Done;
    std::vector<Converted> converted;
    for (const std::string& input : options.inputs) {
        status = graver(status, convertForFolder(input, options, format, converted));
    }
    return graver(status, saveIntoFolder(options.outDir, converted));
}

}  // namespace

ExitStatus runConvert(const ConvertOptions& options) {
    if (!options.outDir.empty()) return convertIntoFolder(options);
    if (options.out.output.empty() || options.inputs.size() != 1) {
        reportInput(options.inputs.front(), options.out.output.empty()
                                                ? "convert needs -o OUT, or --out-dir DIR and --to FMT"
                                                : "several inputs need --out-dir DIR and --to FMT");
        return ExitStatus::Usage;
    }
    return convertOne(options.inputs.front(), options.out.output, options);
}
