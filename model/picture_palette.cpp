/*
 * Matches the colours of a picture to the numbered shades of a palette. The pixels are first
 * reduced to a list of distinct colours with their counts, the commonest first; each colour gets a
 * shade, one to one while there are shades enough and by plain nearest match otherwise, and the
 * pixels are then translated through a sorted table. Distances are squared RGB distances
 * throughout, and only shades whose bit is set in the available mask are handed out. The functions
 * keep no state, so a palette is built first and passed to each of them.
 */
#include "model/picture_palette.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace model {

namespace {

// The C64's palettes of the emulators lie within this of each other; the
// Spectrum's colours lie further from the C64's.
constexpr int nearEnough = 80 * 80;

struct ColourCount {
    std::uint32_t rgb = 0;
    std::size_t count = 0;
};

// The picture's colours, the most common first, of equally common ones the
// lowest first.
std::vector<ColourCount> colourCounts(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> sorted(pixels);
    std::sort(sorted.begin(), sorted.end());
    std::vector<ColourCount> counts;
    // Equal colours are neighbours after the sort, so each run from i to j is one colour and its
    // length is the count. The runs come out in ascending colour, an order that the stable sort
    // below keeps among equal counts.
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        counts.push_back({sorted[i], j - i});
        i = j;
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const ColourCount& a, const ColourCount& b) { return a.count > b.count; });
    return counts;
}

std::vector<int> availableShades(const Shades& shades) {
    std::vector<int> list;
    for (int s = 0; s < shadeCount; ++s) {
        if (shades.available & (1u << s)) list.push_back(s);
    }
    return list;
}

// chosen runs parallel to colours and must hold a shade for each. One distance is at most 3 * 255
// * 255 = 195075, so sixteen of them fit easily in an int.
int totalDistance(const std::vector<ColourCount>& colours, const std::vector<int>& chosen, const Shades& shades) {
    int total = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        total += colourDistance(colours[i].rgb, shades.rgb[static_cast<std::size_t>(chosen[i])]);
    }
    return total;
}

// The closest pairs first, each shade taken once; then swaps and moves to a
// free shade while they bring the colours closer in all. Both sides hold
// at most 16, so this is cheap, and it finds the mapping that a shifted
// palette needs where nearest-by-nearest would give two colours one shade.
std::vector<int> assignOneToOne(const std::vector<ColourCount>& colours, const Shades& shades) {
    const std::vector<int> free = availableShades(shades);
    std::vector<std::pair<int, std::pair<std::size_t, int>>> pairs;
    for (std::size_t c = 0; c < colours.size(); ++c) {
        for (int s : free) {
            pairs.push_back({colourDistance(colours[c].rgb, shades.rgb[static_cast<std::size_t>(s)]), {c, s}});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> chosen(colours.size(), -1);
    std::uint32_t taken = 0;
    for (const auto& [distance, pair] : pairs) {
        // Every colour is paired with every available shade, so a colour passed over here still
        // meets a free shade further down the list.
        if (chosen[pair.first] >= 0 || (taken & (1u << pair.second))) continue;
        chosen[pair.first] = pair.second;
        taken |= 1u << pair.second;
    }
    // Taking the closest pairs first can be poor overall. With blue levels 10 and 20 and shades at
    // 19 and 40, 20 takes 19 and 10 is left with 40, in all 1 + 900 = 901; swapped it is 81 + 400
    // = 481. Each accepted step lowers a whole-number total, so the loop ends.
    for (bool better = true; better;) {
        better = false;
        for (std::size_t a = 0; a < colours.size(); ++a) {
            for (std::size_t b = a + 1; b < colours.size(); ++b) {
                const int before = totalDistance(colours, chosen, shades);
                std::swap(chosen[a], chosen[b]);
                if (totalDistance(colours, chosen, shades) < before) {
                    better = true;
                } else {
                    // No gain, so the swap is undone. An accepted swap leaves taken as it is,
                    // since the same shades stay in use.
                    std::swap(chosen[a], chosen[b]);
                }
            }
            for (int s : free) {
                if (taken & (1u << s)) continue;
                const std::uint32_t rgb = colours[a].rgb;
                // Moving one colour to a free shade changes only its own term, so comparing that
                // term is enough.
                if (colourDistance(rgb, shades.rgb[static_cast<std::size_t>(s)]) <
                    colourDistance(rgb, shades.rgb[static_cast<std::size_t>(chosen[a])])) {
                    taken = (taken & ~(1u << chosen[a])) | (1u << s);
                    chosen[a] = s;
                    better = true;
                }
            }
        }
    }
    return chosen;
}

}  // namespace

Shades modeShades(ScreenMode mode) {
    Shades shades;
    for (int i = 0; i < shadeCount; ++i) shades.rgb[static_cast<std::size_t>(i)] = colourOf(mode, i, i >= 8);
    // For the Spectrum the mask is 0xFEFF: shade 8 keeps its rgb entry but is never handed out, so
    // black has only the number 0.
    shades.available = isZx(mode) ? static_cast<std::uint16_t>(0xFFFF & ~(1u << 8)) : 0xFFFF;
    return shades;
}

Shades plainShades(const Picture& picture) {
    const std::vector<ColourCount> counts = colourCounts(picture.pixels);
    Shades shades;
    // Colours past the sixteenth get no shade of their own; matchColours then finds more colours
    // than shades and sends them to the nearest. An empty picture leaves no shade available.
    for (std::size_t i = 0; i < counts.size() && i < shadeCount; ++i) {
        shades.rgb[i] = counts[i].rgb;
        shades.available |= static_cast<std::uint16_t>(1u << i);
    }
    // A picture of one colour still has an ink, one that shows on its paper.
    if (counts.size() == 1) {
        // The second shade is white, or black if the picture itself is white.
        shades.rgb[1] = counts[0].rgb == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
        shades.available |= 2;
    }
    return shades;
}

// Channel by channel, with the bits above the lowest 24 ignored: 0x102030 and 0x112233 differ by
// 1, 2 and 3, which gives 1 + 4 + 9 = 14.
int colourDistance(std::uint32_t a, std::uint32_t b) {
    const int red = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    const int green = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    const int blue = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return red * red + green * green + blue * blue;
}

// The table covers all sixteen shades, the unavailable ones too, so it can be indexed without
// looking at the mask.
ShadeDistances shadeDistances(const Shades& shades) {
    ShadeDistances distances{};
    for (std::size_t a = 0; a < shadeCount; ++a) {
        for (std::size_t b = 0; b < shadeCount; ++b) distances[a][b] = colourDistance(shades.rgb[a], shades.rgb[b]);
    }
    return distances;
}

int nearestShade(const Shades& shades, int shade, std::uint16_t allowed) {
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int s = 0; s < shadeCount; ++s) {
        if (!(allowed & shades.available & (1u << s))) continue;
        const int distance =
            colourDistance(shades.rgb[static_cast<std::size_t>(shade)], shades.rgb[static_cast<std::size_t>(s)]);
        // On a tie the lowest number wins.
        if (distance < bestDistance) {
            best = s;
            bestDistance = distance;
        }
    }
    // With no shade both allowed and available, the shade comes back unchanged, so the result can
    // lie outside allowed.
    return best < 0 ? shade : best;
}

MatchedPicture matchColours(const Picture& picture, const Shades& shades) {
    const std::vector<ColourCount> counts = colourCounts(picture.pixels);
    MatchedPicture matched{picture.width, picture.height, {}, true};
    std::vector<int> chosen;
    if (counts.size() <= static_cast<std::size_t>(std::popcount(shades.available))) {
        chosen = assignOneToOne(counts, shades);
    } else {
        // With more colours than shades, at least two must share one, so the picture cannot be
        // faithful whatever the distances are.
        matched.faithful = false;
        for (const ColourCount& colour : counts) {
            int best = 0;
            int bestDistance = std::numeric_limits<int>::max();
            for (int s : availableShades(shades)) {
                const int distance = colourDistance(colour.rgb, shades.rgb[static_cast<std::size_t>(s)]);
                if (distance < bestDistance) {
                    best = s;
                    bestDistance = distance;
                }
            }
            chosen.push_back(best);
        }
    }
    std::vector<std::pair<std::uint32_t, std::uint8_t>> lookup;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        lookup.push_back({counts[i].rgb, static_cast<std::uint8_t>(chosen[i])});
        // Both sides are squared. A colour 80 off in one channel gives 6400 and still passes; one
        // 47 off in all three gives 6627 and does not.
        if (colourDistance(counts[i].rgb, shades.rgb[static_cast<std::size_t>(chosen[i])]) > nearEnough) {
            matched.faithful = false;
        }
    }
    std::sort(lookup.begin(), lookup.end());
    matched.shades.reserve(picture.pixels.size());
    for (std::uint32_t pixel : picture.pixels) {
        // Shade 0 is the lowest second value, so the search lands on the pixel's own entry. That
        // entry always exists, because the table was built from these same pixels.
        const auto found =
            std::lower_bound(lookup.begin(), lookup.end(), std::pair<std::uint32_t, std::uint8_t>{pixel, 0});
        matched.shades.push_back(found->second);
    }
    return matched;
}

}  // namespace model
