#include <sys/stat.h>

#include <set>

#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/streams.h"

namespace {

ExitStatus convertOne(const std::string& input, const std::string& output, const ConvertOptions& options,
                      bool sweepFolder = true) {
    const std::optional<LoadedSet> loaded = loadInput(input, options.out.from, options.at);
    if (!loaded) return ExitStatus::BadInput;
    return writeGlyphs(loaded->set, rangeOr(options.out.range, loaded->filled), output, options.out, loaded->format,
                       input, sweepFolder);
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
    // Once for the folder rather than once for each of its new files.
    sweepSaveLeftovers(options.outDir);
    ExitStatus status = ExitStatus::Done;
    for (const std::string& input : options.inputs) {
        status = graver(status, convertOne(input, nameInFolder(options.outDir, input, format), options, false));
    }
    return status;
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
