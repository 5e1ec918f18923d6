#include <sys/stat.h>

#include <set>
#include <vector>

#include "cli/command_steps.h"
#include "cli/commands.h"
#include "cli/file_formats.h"
#include "cli/streams.h"
#include "formats/files.h"
#include "formats/project_text.h"
#include "formats/work_threads.h"

namespace {

// A project written as a project keeps its screen and glyph colours, unless
// the glyphs are moved or cut.
bool wholeProjectTo(const std::string& output, const ConvertOptions& options, const LoadedSet& loaded) {
    if (!loaded.project || options.at != 0 || !options.out.range.empty()) return false;
    const FileFormat* format = options.out.to.empty() ? nullptr : formatNamed(options.out.to);
    if (format == nullptr && output != "-") format = exportFormatOfName(output);
    return format == nullptr ? output == "-" : format->name == projectRowName;
}

ExitStatus convertOne(const std::string& input, const std::string& output, const ConvertOptions& options) {
    const std::optional<LoadedSet> loaded = loadInput(input, options.out.from, options.at);
    if (!loaded) return ExitStatus::BadInput;
    if (wholeProjectTo(output, options, *loaded)) {
        const std::string text = projectText(*loaded->project);
        const formats::Outcome<void> written =
            writeOutput(output, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        if (written.ok()) return ExitStatus::Done;
        reportOutput(written.problem());
        return ExitStatus::BadOutput;
    }
    return writeGlyphs(loaded->set, rangeOr(options.out.range, loaded->filled), output, options.out, loaded->format,
                       input);
}

// An input converted and waiting to be saved with the others, with what
// its conversion had to say.
struct Converted {
    std::string output;
    std::string base;
    std::vector<std::uint8_t> bytes;
    ExitStatus status = ExitStatus::Done;
    std::string messages;
};

void convertForFolder(const std::string& input, const ConvertOptions& options, const FileFormat& format,
                      Converted& converted) {
    const HeldMessages held(converted.messages);
    const std::optional<LoadedSet> loaded = loadInput(input, options.out.from, options.at);
    if (!loaded) {
        converted.status = ExitStatus::BadInput;
        return;
    }
    converted.output = nameInFolder(options.outDir, input, format);
    converted.base = nameInFolder("", input, format);
    converted.status = exportGlyphsFor(loaded->set, rangeOr(options.out.range, loaded->filled), converted.output,
                                       options.out, loaded->format, input, converted.bytes);
}

// The converted inputs saved together, each failure reported.
ExitStatus saveIntoFolder(const std::string& folder, const std::vector<Converted>& converted) {
    std::vector<files::FolderOutput> outputs;
    std::vector<const Converted*> saved;
    outputs.reserve(converted.size());
    saved.reserve(converted.size());
    for (const Converted& one : converted) {
        if (one.status != ExitStatus::Done) continue;
        outputs.push_back({one.base, one.bytes});
        saved.push_back(&one);
    }
    const std::vector<formats::Outcome<void>> written = files::saveFilesIntoFolder(folder, outputs);
    ExitStatus status = ExitStatus::Done;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (written[i].ok()) continue;
        // Named as the command line named it, not as the folder and base make it.
        reportOutput(saved[i]->output, written[i].problem().text);
        status = graver(status, ExitStatus::BadOutput);
    }
    return status;
}

// A few threads: reading and converting a small file is mostly the
// system's calls, which wait for each other beyond that.
constexpr std::size_t convertingThreads = 4;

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
    const FileFormat& format = *formatNamed(options.out.to);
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
    // Every input is read and converted, on a few threads, before any output
    // is saved, so that the outputs are flushed and named together; the
    // messages are shown afterwards in the inputs' order.
    std::vector<Converted> converted(options.inputs.size());
    files::forEachIndex(converted.size(), files::threadsFor(converted.size(), convertingThreads),
                        [&](std::size_t i) { convertForFolder(options.inputs[i], options, format, converted[i]); });
    ExitStatus status = ExitStatus::Done;
    for (const Converted& one : converted) {
        showHeldMessages(one.messages);
        status = graver(status, one.status);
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
