/*
 * Searches binary data for character sets and lists the best finds as a table or as JSON. The
 * input is read into one or more binaries, each is searched on its own, and the finds are merged,
 * ranked by score and cut to the limit. Finds keep pointing at the binaries they came from,
 * because the preview letters and file names are taken from there at printing time.
 */
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/binary_input.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "model/set_finder.h"

namespace {

// The pointer refers to an element of the vector that runFind holds, so that vector must outlive
// the candidates and must not be resized meanwhile.
struct Candidate {
    const Binary* binary;
    model::FoundSet found;
};

std::vector<Candidate> candidatesOf(const std::vector<Binary>& binaries, const FindOptions& options) {
    std::vector<Candidate> all;
    for (const Binary& binary : binaries) {
        // The limit is passed for each binary and applied again to the merged list, since the best
        // finds may all lie in one file. With a limit of 5 and three files, up to 15 are ranked
        // and 5 kept.
        for (const model::FoundSet& found : model::findSets(binary.bytes, options.limit, options.minimumScore)) {
            all.push_back({&binary, found});
        }
    }
    // The files of a disk image in turn, the best of them all first.
    std::stable_sort(all.begin(), all.end(),
                     [](const Candidate& a, const Candidate& b) { return a.found.score > b.found.score; });
    if (all.size() > options.limit) all.resize(options.limit);
    return all;
}

const char* bitOrderName(model::BitOrder order) { return order == model::BitOrder::MsbFirst ? "msb" : "lsb"; }

std::string letters(const Candidate& candidate) {
    return model::previewLetters(candidate.binary->bytes, candidate.found);
}

// The result is an array even when nothing was found, so a reader of the JSON gets "[]" and not
// empty output.
void printJson(const std::vector<Candidate>& candidates, bool fromImage) {
    nlohmann::json list = nlohmann::json::array();
    for (const Candidate& candidate : candidates) {
        nlohmann::json entry;
        if (fromImage) entry["file"] = candidate.binary->file;
        entry["offset"] = candidate.found.offset;
        entry["bit_order"] = bitOrderName(candidate.found.bitOrder);
        entry["inverted"] = candidate.found.inverted;
        entry["score"] = candidate.found.score;
        entry["codes"] = std::string(candidate.found.layout->name);
        entry["letters"] = letters(candidate);
        list.push_back(std::move(entry));
    }
    std::printf("%s\n", list.dump().c_str());
}

void printTable(const std::vector<Candidate>& candidates, bool fromImage) {
    // Starts at 4, the width of the heading "file", so short names cannot make the column narrower
    // than its title.
    int fileWidth = 4;
    for (const Candidate& candidate : candidates) {
        fileWidth = std::max(fileWidth, static_cast<int>(candidate.binary->file.size()));
    }
    // Used for the heading and the rows alike, so the column is present in both or, when the input
    // is no disk image, in neither.
    const auto file = [&](const std::string& name) {
        if (fromImage) std::printf("%-*s  ", fileWidth, name.c_str());
    };
    file("file");
    std::printf("%-10s %-4s %-8s %5s  %-5s  %s\n", "offset", "bits", "inverted", "score", "codes", "letters");
    for (const Candidate& candidate : candidates) {
        file(candidate.binary->file);
        // At least six upper-case hex digits, padded with zeros: offset 2048 prints as 0x000800.
        const std::string offset = "0x" + [&] {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%06zX", candidate.found.offset);
            return std::string(digits);
        }();
        std::printf("%-10s %-4s %-8s %5d  %-5s  %s\n", offset.c_str(), bitOrderName(candidate.found.bitOrder),
                    candidate.found.inverted ? "yes" : "no", candidate.found.score,
                    std::string(candidate.found.layout->name).c_str(), letters(candidate).c_str());
    }
}

}  // namespace

// Finding nothing is not a failure: it is reported, the status stays Done, and the table with its
// heading is left out.
ExitStatus runFind(const FindOptions& options) {
    ExitStatus failure = ExitStatus::BadInput;
    const std::optional<std::vector<Binary>> binaries = readBinaries(options.input, options.file, failure);
    if (!binaries) return failure;
    const std::vector<Candidate> candidates = candidatesOf(*binaries, options);
    const bool fromImage = isDiskImage(options.input, options.file);
    if (candidates.empty()) reportInput(options.input, "no character set found");
    if (options.json) {
        printJson(candidates, fromImage);
    } else if (!candidates.empty()) {
        printTable(candidates, fromImage);
    }
    return ExitStatus::Done;
}
